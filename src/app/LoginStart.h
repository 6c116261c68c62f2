#pragma once

#include <QString>

namespace kovrant {

// Starting the program at login, in the tray ("kovrant Hide"), through an XDG autostart
// entry in the user's autostart folder ($XDG_CONFIG_HOME/autostart, else
// ~/.config/autostart). Off until the user turns it on: the entry exists exactly while it
// is on, so desktop tools that list or remove autostart entries see the same state.
class LoginStart {
public:
    // The entry's file in the user's autostart folder.
    static QString entryPath();
    static bool isOn();

    // Writes the entry from the installed template (data folder "kovrant-autostart.desktop"),
    // starting program, the running executable; false when the template cannot be read or
    // the entry cannot be written.
    static bool turnOn(const QString& program);
    // Removes the entry; false when it is still there.
    static bool turnOff();

    // The template with its Exec line starting program with "Hide"; empty when the template
    // has no Exec line.
    static QByteArray entryText(const QByteArray& templateText, const QString& program);
};

} // namespace kovrant
