#include "app/language/LanguageTables.h"

#include "app/language/ProgramTexts.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kovrant {
namespace {

struct TableHead {
    Language language;
    const char* code;
    const char* name; // row 1
    const char* preferredFont;
    const char* alternativeFont;
};

const TableHead kHeads[] = {
    {English, "EN", "English", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {French, "FR", "français", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {FrenchCA, "FR-CA", "French(CA)", "Arial", "Arial"},
    {Spanish, "ES", "Español", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {SpanishUS, "ES-US", "Spanish(US)", "Arial", "Arial"},
    {Italian, "IT", "italiano", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {German, "DE", "Deutsch", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {Japanese, "JP", "日本語", "ＭＳ Ｐゴシック", "MS PGothic"},
    {ChS, "ZH-CN", "中文(简体)", "微軟正黑體", "Microsoft JhengHei"},
    {ChT, "ZH-TW", "中文(繁體)", "微軟正黑體", "Microsoft JhengHei"},
    {Korean, "KO", "한국어", "맑은 고딕", "Malgun Gothic"},
    {Russia, "RU", "Русский", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {Malay, "MA", "Melayu", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {Thai, "TH", "ไทย", "Arial Unicode MS", "Arial Unicode MS"},
    {Vietnamese, "VI", "Tiếng Việt", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {Brazilian, "PT-BR", "Português (BR)", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {Turkey, "TR", "Türkçe", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {EngUk, "EN-UK", "English(UK)", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
};

constexpr int kFirstText = 5;

// The lines of a file in the language folder that are neither empty nor comments; a missing
// file has none, so deleting a list that became empty is the same as emptying it.
QStringList listLines(const QString& name) {
    QFile file(QStringLiteral(KOVRANT_LANG_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
            lines << trimmed;
    }
    return lines;
}

std::set<QString> untranslatedCodes() {
    const QStringList lines = listLines(QStringLiteral("UNTRANSLATED"));
    return {lines.begin(), lines.end()};
}

// A kept-English list names the rows whose English text is also the right text in the
// language, each with the reason. Lines that are not "<row> <reason>" come back in
// malformed, so a typo cannot silently drop a row from the list.
struct KeptEnglish {
    std::map<int, QString> reasons;
    QStringList malformed;
};

KeptEnglish keptEnglish(const QString& code) {
    KeptEnglish kept;
    static const QRegularExpression line(QStringLiteral("^(\\d+)\\s+(\\S.*)$"));
    for (const QString& text : listLines(QStringLiteral("kept-english/%1.txt").arg(code))) {
        const QRegularExpressionMatch match = line.match(text);
        const int row = match.hasMatch() ? match.captured(1).toInt() : -1;
        if (row < kFirstText || row >= LanguageTables::kRowCount ||
            !kept.reasons.emplace(row, match.captured(2)).second)
            kept.malformed << text;
    }
    return kept;
}

std::string where(int language, int row) {
    return std::string(kLanguages[language].code) + " row " + std::to_string(row);
}

class LanguageTablesTest : public ::testing::Test {
protected:
    static const QStringList& rows(int language) { return tables().table(language); }
    static QStringList texts(int language) { return rows(language).mid(kFirstText); }

    // Tables that claim a translation: neither English by nature nor listed as untranslated.
    static std::vector<int> translatedLanguages() {
        const std::set<QString> untranslated = untranslatedCodes();
        std::vector<int> languages;
        for (int language = 0; language < kLanguageCount; ++language) {
            if (language != English && language != EngUk &&
                untranslated.count(languageCode(language)) == 0)
                languages.push_back(language);
        }
        return languages;
    }

private:
    static const LanguageTables& tables() {
        static const LanguageTables loaded;
        return loaded;
    }
};

TEST_F(LanguageTablesTest, EveryTableHasAllRowsAndItsOwnHead) {
    ASSERT_EQ(std::size(kHeads), std::size_t(kLanguageCount));
    for (const TableHead& head : kHeads) {
        SCOPED_TRACE(head.code);
        EXPECT_EQ(languageCode(head.language), QLatin1String(head.code));
        const QStringList& table = rows(head.language);
        ASSERT_EQ(table.size(), LanguageTables::kRowCount);
        EXPECT_FALSE(table[0].isEmpty());
        EXPECT_EQ(table[1], QString::fromUtf8(head.name));
        EXPECT_TRUE(table[2].isEmpty());
        EXPECT_EQ(table[3], QString::fromUtf8(head.preferredFont));
        EXPECT_EQ(table[4], QString::fromUtf8(head.alternativeFont));
    }
}

TEST_F(LanguageTablesTest, NoRowHoldsALineBreak) {
    const QString breaks = QStringLiteral("\r\v\f\u0085\u2028\u2029");
    for (int language = 0; language < kLanguageCount; ++language) {
        for (const QString& row : rows(language)) {
            for (const QChar c : breaks)
                EXPECT_FALSE(row.contains(c))
                    << kLanguages[language].code << ": " << row.toStdString();
        }
    }
}

TEST_F(LanguageTablesTest, EnglishTextsKeepQuotesAndTrailingBlanks) {
    const QStringList& english = rows(English);
    EXPECT_EQ(english[5], "Control Panel");
    EXPECT_EQ(english[99], "1 Page (Scrolls a Full Page)");
    EXPECT_EQ(english[195], "Reset \"Zoning LED Settings\"");
    EXPECT_EQ(english[359], "Release the left mouse button after the adjustment is complete.");

    const std::set<int> blankEnded{168, 171, 174, 199, 226, 227, 273, 275, 286};
    for (int row = 5; row < LanguageTables::kRowCount; ++row)
        EXPECT_EQ(english[row].endsWith(' '), blankEnded.count(row) == 1) << "row " << row;
}

// A table listed as untranslated must still be English, and a table that is still
// English must be listed, so no table passes for a translation it does not have.
TEST_F(LanguageTablesTest, UntranslatedListNamesExactlyTheTablesStillInEnglish) {
    std::set<QString> listed = untranslatedCodes();
    for (int language = 0; language < kLanguageCount; ++language) {
        if (language == English)
            continue;
        const QString code = languageCode(language);
        EXPECT_EQ(listed.count(code) == 1, texts(language) == texts(English)) << code.toStdString();
        listed.erase(code);
    }
    EXPECT_TRUE(listed.empty()) << "unknown code " << listed.begin()->toStdString();
}

// Copying an English text into a translation looks finished in a diff, so a translated table
// may keep a row in English only where its kept-English list says why.
TEST_F(LanguageTablesTest, TranslatedRowsDifferFromEnglishUnlessKeptWithAReason) {
    const QStringList& english = rows(English);
    for (const int language : translatedLanguages()) {
        const QString code = languageCode(language);
        ASSERT_EQ(rows(language).size(), LanguageTables::kRowCount) << code.toStdString();
        const KeptEnglish kept = keptEnglish(code);
        EXPECT_TRUE(kept.malformed.isEmpty())
            << code.toStdString() << " kept-English lines without a text row and a reason, or "
            << "repeated: " << kept.malformed.join(QStringLiteral(" | ")).toStdString();
        for (int row = kFirstText; row < LanguageTables::kRowCount; ++row) {
            const QString& text = rows(language)[row];
            if (kept.reasons.count(row) == 1)
                EXPECT_TRUE(text == english[row])
                    << where(language, row) << " is kept English but reads \"" << text.toStdString()
                    << "\" instead of \"" << english[row].toStdString() << "\"";
            else
                EXPECT_TRUE(text != english[row]) << where(language, row) << " is still English: \""
                                                  << text.toStdString() << "\"";
        }
    }
}

// Every match of the pattern in the text, in order.
std::string matches(const QRegularExpression& pattern, const QString& text) {
    QStringList found;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text))
        found << match.captured();
    return found.join(' ').toStdString();
}

// The program fills placeholders and joins texts to what follows them (a key name after
// "Press "), so every row must keep the English row's placeholders in order and its
// trailing blank, and must show something.
TEST_F(LanguageTablesTest, RowsKeepTheEnglishPlaceholdersAndTrailingBlanks) {
    static const QRegularExpression placeholder(QStringLiteral("%[ds]"));
    const auto placeholders = [](const QString& text) { return matches(placeholder, text); };
    const QStringList& english = rows(English);
    for (int language = 0; language < kLanguageCount; ++language) {
        if (language == English)
            continue;
        ASSERT_EQ(rows(language).size(), LanguageTables::kRowCount)
            << languageCode(language).toStdString();
        for (int row = kFirstText; row < LanguageTables::kRowCount; ++row) {
            const QString& text = rows(language)[row];
            EXPECT_FALSE(text.trimmed().isEmpty()) << where(language, row) << " is empty";
            EXPECT_EQ(placeholders(text), placeholders(english[row]))
                << where(language, row) << ": " << text.toStdString();
            EXPECT_EQ(text.endsWith(' '), english[row].endsWith(' '))
                << where(language, row) << " trailing blank: \"" << text.toStdString() << "\"";
        }
    }
}

// The program's own texts: every language has each of them, names nothing unknown (a typo
// would silently show English), and keeps the placeholders the program fills.
TEST(ProgramTextsTest, EveryLanguageHasEveryTextWithItsPlaceholders) {
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    const auto placeholders = [](const QString& text) { return matches(placeholder, text); };
    const ProgramTexts texts;
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::string code = languageCode(language).toStdString();
        EXPECT_TRUE(texts.unknownNames(language).isEmpty())
            << code << ": " << texts.unknownNames(language).join(" | ").toStdString();
        for (size_t id = 0; id < size_t(ProgramText::Count); ++id) {
            const auto text = ProgramText(id);
            EXPECT_TRUE(texts.has(language, text)) << code << " lacks " << kProgramTextNames[id];
            EXPECT_EQ(placeholders(texts.text(language, text)),
                      placeholders(texts.text(English, text)))
                << code << " " << kProgramTextNames[id];
        }
    }
}

// The program runs on Linux desktops: no text may send the user to a key, a setting, a file
// type or a path that only another operating system has. The patterns are written so they
// also catch the name inside translations ("Windowsキー", "WIN-Taste", "(*.EXE)").
TEST_F(LanguageTablesTest, NoRowNamesThingsOfAnotherOperatingSystem) {
    static const QRegularExpression foreign(
        QStringLiteral("Windows|(?<![A-Za-z])WIN(?![A-Za-z])|\\.exe\\b|\\\\|My Computer|registry|"
                       "Run as administrator"),
        QRegularExpression::CaseInsensitiveOption);
    for (int language = 0; language < kLanguageCount; ++language) {
        for (int row = kFirstText; row < LanguageTables::kRowCount; ++row) {
            const QString& text = rows(language)[row];
            EXPECT_FALSE(foreign.match(text).hasMatch())
                << where(language, row) << ": \"" << text.toStdString() << "\"";
        }
    }
}

TEST(LanguageCodeTest, IndexOutsideTheTableIsEnglish) {
    EXPECT_EQ(languageCode(-1), "EN");
    EXPECT_EQ(languageCode(kLanguageCount), "EN");
}

} // namespace
} // namespace kovrant
