// Draws every skin page, the scroll art and the program icons (the tray's, and the
// desktop's in a hicolor theme folder beside them).
//
// kovrant_skingen <skins folder> <icon folder> <English language table>

#include "CaptionText.h"
#include "PageWriter.h"
#include "Pages.h"
#include "SharedArt.h"

#include <QGuiApplication>

#include <cstdio>

using namespace kovrant::skins;

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: kovrant_skingen SKINS_DIR ICON_DIR EN.txt\n");
        return 2;
    }
    const QDir skins(arguments[1]);
    const QDir icons(arguments[2]);
    const QStringList rows = readLanguageRows(arguments[3]);
    if (rows.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[3]));
        return 1;
    }
    QDir().mkpath(skins.path());
    QDir().mkpath(icons.path());

    const std::vector<Page> pages = allPages();
    QStringList problems;
    for (const Page& page : pages)
        problems << checkPage(page, rows);
    for (const QString& problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    if (!problems.isEmpty())
        return 1;

    for (const Page& page : pages) {
        if (!writePage(page, skins)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(page.definition));
            return 1;
        }
    }
    if (!writeScrollArt(skins) || !writeIcons(icons) ||
        !writeThemeIcons(QDir(icons.filePath(QStringLiteral("hicolor"))))) {
        std::fprintf(stderr, "cannot write the scroll art or the icons\n");
        return 1;
    }
    return 0;
}
