#pragma once

#include <QString>

namespace kovrant {

// Where the program finds its own files and keeps the user's. Each path ends with '/'.
//  - configuration folder: $KOVRANT_CONFIG_DIR, else $XDG_CONFIG_HOME/kovrant/
//    (~/.config/kovrant/); created, private to the user, when a file is first written;
//  - data folder ("Icon.ico", "IconUnplug.ico", the user guide "guide/index.html"):
//    beside the executable in a build tree, <prefix>/share/kovrant/ when installed;
//  - skin folder: $KOVRANT_SKIN_DIR, else skins/ in the data folder.
class DataFolders {
public:
    static QString configFolder();
    static QString dataFolder();
    static QString skinFolder();

    // A file of the configuration folder.
    static QString configFile(const QString& name) { return configFolder() + name; }
};

} // namespace kovrant
