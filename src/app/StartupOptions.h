#pragma once

#include <QStringList>

namespace kovrant {

// The command-line words of the program. Each argument is compared whole and with
// regard to case; anything else is ignored. "--simulate LIST" (or "--simulate=LIST")
// names the emulated models to run with, as kovrantctl takes them; "--sim-state DIR" (or
// "--sim-state=DIR") keeps their memory in DIR across runs.
struct StartupOptions {
    bool destroy = false;       // "Destroy": tell a running instance to close; do not start
    bool destroyDelete = false; // "DestroyDelete": with "Destroy", it deletes the stored data
    bool hide = false;          // "Hide": stay in the tray at the first device arrival
    bool demo = false;          // "Demo": every device object is virtual
    bool beta = false;          // "Beta": the update window looks for beta releases
    QString simulate;           // "--simulate LIST": emulated devices instead of hidraw
    QString simState;           // "--sim-state DIR": where the emulators keep their memory

    static StartupOptions parse(const QStringList& arguments);
};

} // namespace kovrant
