#pragma once

#include <QStringList>

namespace kovrant {

// The command-line words of the program. Each argument is compared whole and with
// regard to case; any other word is an error, so a mistyped "Hide" or "Destroy" is said
// rather than starting a window nobody asked for (the desktop entry passes no words, the
// autostart entry "Hide" alone). "--simulate LIST" (or "--simulate=LIST") names the emulated models
// to run with and their settings, as kovrantctl takes them; "--sim-state DIR" (or
// "--sim-state=DIR") keeps their memory in DIR across runs.
struct StartupOptions {
    bool destroy = false;       // "Destroy": tell a running instance to close; do not start
    bool destroyDelete = false; // "DestroyDelete": with "Destroy", it deletes the stored data
    bool hide = false;          // "Hide": stay in the tray at the first device arrival
    bool demo = false;          // "Demo": every device object is virtual
    bool beta = false;          // "Beta": the update window looks for beta releases
    QString simulate;           // "--simulate LIST": emulated devices instead of hidraw
    QString simState;           // "--sim-state DIR": where the emulators keep their memory
    QString error;              // what is wrong with the words; empty when nothing is

    static StartupOptions parse(const QStringList& arguments);
    // "--help" or "-h" among the words: print the usage and end, before any window system
    // is asked for.
    static bool asksForHelp(int argc, const char* const* argv);
    static const char* usage();
};

} // namespace kovrant
