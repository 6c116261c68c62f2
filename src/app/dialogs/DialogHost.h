#pragma once

#include <QString>

class QWidget;

namespace kovrant {

class LanguageManager;

// What every skinned secondary window takes from the shell: the window it is centred
// on and takes its font from, the texts of the active language, and the skins folder.
struct DialogHost {
    QWidget* mainWindow = nullptr;
    const LanguageManager& language;
    QString skinFolder;
};

} // namespace kovrant
