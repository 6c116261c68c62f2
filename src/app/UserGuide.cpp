/*
 * Finds the user guide page in the data folder and opens it with the desktop's handler; a skinned
 * message reports a missing file, and stderr a file nothing could open.
 */
#include "UserGuide.h"

#include "app/dialogs/TFormHint.h"
#include "app/language/LanguageManager.h"
#include "platform/storage/DataFolders.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

namespace kovrant {

QString UserGuide::Path() {
    return DataFolders::dataFolder() + QStringLiteral("guide/index.html");
}

void UserGuide::Open(const DialogHost& host) {
    const QString path = Path();
    if (!QFileInfo::exists(path)) {
        ShowMessageBox(host, QStringLiteral("skin_message.ini"),
                       host.language.OwnText(ProgramText::UserGuideMissing));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        std::fprintf(stderr, "kovrant: no program to show %s\n", qPrintable(path));
}

} // namespace kovrant
