// Renders every generated page through the skin engine with its captions filled in, as
// the program shows them in one language and that language's font, into PNG files: one
// look at the whole product per language.
//
// kovrant_skinshots <skins folder> <language code, e.g. JP> <output folder>
//
// Window pages are cut to their outline (transparent outside). The keyboards' pages are
// written once more per model and layout, with that layout's skins in them. Exits non-zero
// when a page cannot be built or a caption does not show whole.

#include "CaptionFaults.h"
#include "KeyboardShots.h"
#include "PageShot.h"
#include "Pages.h"
#include "app/language/LanguageFonts.h"
#include "app/language/LanguageTables.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

using namespace kovrant;
using namespace kovrant::skins;

namespace {

int languageOf(const QString& code) {
    for (int language = 0; language < kLanguageCount; ++language) {
        if (code == QLatin1String(kLanguages[language].code))
            return language;
    }
    return -1;
}

QString fileNameOf(const Page& page) {
    QString name = page.definition;
    return name.replace(u'/', u'_').replace(QStringLiteral(".ini"), QStringLiteral(".png"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int language = arguments.size() == 4 ? languageOf(arguments[2]) : -1;
    if (!isOffered(language)) {
        std::fprintf(stderr, "usage: kovrant_skinshots SKINS_DIR LANGUAGE_CODE OUT_DIR\n"
                             "LANGUAGE_CODE: one of the offered languages, e.g. EN, JP\n");
        return 2;
    }
    const LanguageTables tables;
    const QStringList& rows = tables.table(language);
    const QString font = chooseLanguageFonts(tables)[size_t(language)].family;
    if (font.isEmpty()) {
        std::fprintf(stderr, "no installed font shows %s\n", qPrintable(arguments[2]));
        return 1;
    }
    const QDir out(arguments[3]);
    QDir().mkpath(out.path());

    QStringList problems;
    for (const Page& page : allPages()) {
        PageShot shot(arguments[1], page, font);
        if (!shot.skin()) {
            problems << page.definition + QStringLiteral(": cannot be built");
            continue;
        }
        shot.setCaptions(rows);
        for (const Element& element : page.elements) {
            const TSkinButton* button = shot.skin()->FindButton(element.name);
            for (const QString& fault : button ? captionFaults(*button) : QStringList())
                problems
                    << QStringLiteral("%1: \"%2\": %3").arg(page.definition, element.name, fault);
        }
        const QString file = out.filePath(fileNameOf(page));
        if (!shot.image().save(file))
            problems << file + QStringLiteral(": cannot be written");
    }
    // Pages that carry another page: shown together, once per keyboard layout.
    for (const KeyboardFamily* family : {&rv62Family(), &rv84Family()}) {
        for (const NamedShot& shot : keyboardLayoutShots(*family, arguments[1], rows, font)) {
            if (!shot.image.save(out.filePath(shot.file)))
                problems << shot.file + QStringLiteral(": cannot be written");
        }
    }
    for (const QString& problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    return problems.isEmpty() ? 0 : 1;
}
