#include "GnomeSettings.h"
#include "KdeSettings.h"
#include "KernelLockLeds.h"
#include "SystemSettings.h"
#include "X11PointerSettings.h"
#include "XkbKeyboardSettings.h"

namespace kovrant::platform {

namespace {

std::vector<std::unique_ptr<SystemSettings>> Members(std::unique_ptr<SystemSettings> first,
                                                     std::unique_ptr<SystemSettings> second) {
    std::vector<std::unique_ptr<SystemSettings>> members;
    for (auto* member : {&first, &second})
        if (*member)
            members.push_back(std::move(*member));
    return members;
}

} // namespace

// A desktop that runs owns the pointer and the repeat: it would undo anything written
// beneath it, so the X server takes them only where no known desktop does. Lock states
// come from the X server's keyboard, else from the keyboards' LEDs.
std::unique_ptr<SystemSettings> CreateSystemSettings(const SessionInfo& session) {
    const bool x11 = !session.IsWayland() && session.x11Display;
    auto keyboard = [x11]() -> std::unique_ptr<XkbKeyboardSettings> {
        if (!x11)
            return nullptr;
        auto xkb = std::make_unique<XkbKeyboardSettings>();
        return xkb->Connected() ? std::move(xkb) : nullptr;
    };
    auto pointer = [x11]() -> std::unique_ptr<X11PointerSettings> {
        if (!x11)
            return nullptr;
        auto server = std::make_unique<X11PointerSettings>();
        return server->Connected() ? std::move(server) : nullptr;
    };

    std::unique_ptr<SystemSettings> desktop;
    if (session.IsGnome()) {
        auto gnome = std::make_unique<GnomeSettings>();
        if (gnome->Available())
            desktop = std::move(gnome);
    }
    if (!desktop && session.IsKde()) {
        // The X server beside KDE's files takes what they hold at once.
        auto live = Members(pointer(), keyboard());
        desktop = std::make_unique<KdeSettings>(
            session.configFolder,
            live.empty() ? nullptr : std::make_unique<ChainedSystemSettings>(std::move(live)));
    }
    if (!desktop)
        desktop = pointer();

    auto chain = Members(std::move(desktop), keyboard());
    chain.push_back(std::make_unique<KernelLockLeds>());
    return std::make_unique<ChainedSystemSettings>(std::move(chain));
}

std::unique_ptr<SystemSettings> CreateSystemSettings() {
    return CreateSystemSettings(SessionInfo::FromEnvironment());
}

} // namespace kovrant::platform
