#include "LanguageFonts.h"

#include "LanguageTables.h"

namespace kovrant {

namespace {

constexpr int kPreferredFontRow = 3;
constexpr int kAlternativeFontRow = 4;

// The fonts the tables name are Windows fonts; these families of the Debian font
// packages listed for the program cover the same scripts.
QStringList familiesFor(QFontDatabase::WritingSystem script) {
    switch (script) {
    case QFontDatabase::Japanese:
        return {"Noto Sans CJK JP"};
    case QFontDatabase::SimplifiedChinese:
        return {"Noto Sans CJK SC"};
    case QFontDatabase::TraditionalChinese:
        return {"Noto Sans CJK TC"};
    case QFontDatabase::Korean:
        return {"Noto Sans CJK KR"};
    case QFontDatabase::Thai:
        return {"Noto Sans Thai"};
    default:
        return {"Noto Sans", "DejaVu Sans"};
    }
}

// The family that shows a font name's texts here, or empty when none is installed.
QString installedFamily(const QString& name, QFontDatabase::WritingSystem script) {
    if (name.isEmpty())
        return {};
    const QStringList families = QFontDatabase::families(script);
    if (families.contains(name))
        return name;
    for (const QString& family : familiesFor(script)) {
        if (families.contains(family))
            return family;
    }
    return {};
}

LanguageFont chooseFont(const QStringList& rows, QFontDatabase::WritingSystem script) {
    for (const int row : {kPreferredFontRow, kAlternativeFontRow}) {
        const QString family = installedFamily(rows.value(row), script);
        if (!family.isEmpty())
            return {row, LanguageFont::kDefaultCharSet, family};
    }
    return {0, LanguageFont::kDefaultCharSet,
            installedFamily(QStringLiteral("Arial Unicode MS"), script)};
}

} // namespace

LanguageFonts chooseLanguageFonts(const LanguageTables& tables) {
    LanguageFonts fonts;
    for (int language = 0; language < kLanguageCount; ++language) {
        if (isOffered(language))
            fonts[language] = chooseFont(tables.table(language), kLanguages[language].script);
    }
    return fonts;
}

} // namespace kovrant
