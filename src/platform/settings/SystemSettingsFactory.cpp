#include "GnomeSettings.h"
#include "KdeSettings.h"
#include "SystemSettings.h"
#include "X11PointerSettings.h"

namespace kovrant::platform {

// A desktop that runs owns the pointer: it would undo anything written beneath it, so the
// X server is used only where no known desktop does.
std::unique_ptr<SystemSettings> CreateSystemSettings(const SessionInfo& session) {
    if (session.IsGnome()) {
        auto gnome = std::make_unique<GnomeSettings>();
        if (gnome->Available())
            return gnome;
    }
    std::unique_ptr<X11PointerSettings> x11;
    if (!session.IsWayland() && session.x11Display) {
        x11 = std::make_unique<X11PointerSettings>();
        if (!x11->Connected())
            x11.reset();
    }
    if (session.IsKde())
        return std::make_unique<KdeSettings>(session.configFolder, std::move(x11));
    if (x11)
        return x11;
    return std::make_unique<NoSystemSettings>();
}

std::unique_ptr<SystemSettings> CreateSystemSettings() {
    return CreateSystemSettings(SessionInfo::FromEnvironment());
}

} // namespace kovrant::platform
