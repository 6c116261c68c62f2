#pragma once

#include "SystemSettings.h"

#include <functional>
#include <memory>

namespace kovrant::platform {

// KDE's own pointer settings: acceleration and speed in "kcminputrc" [Mouse], double-click
// time and wheel lines in "kdeglobals" [KDE], in the user's configuration folder. Other
// lines of those files are kept. After a write running KDE programs are told through the
// KGlobalSettings change signal. KDE has no page-per-notch scrolling.
//
// KDE reads the [Mouse] keys only when a session starts and only under X11 (KWin keeps
// per-device settings of its own under Wayland); acceleration and speed are therefore
// taken only with a live X server beside the file, which gets the same values at once.
class KdeSettings : public SystemSettings {
public:
    using Broadcast = std::function<void()>;

    // live: where acceleration and speed take effect now (the X server), or nullptr, which
    // leaves them unsupported. broadcast defaults to the session-bus signal.
    KdeSettings(QString configFolder, std::unique_ptr<SystemSettings> live,
                Broadcast broadcast = {});

    QString Name() const override { return QStringLiteral("KDE"); }
    bool Supports(PointerSetting setting) const override;
    std::optional<int> Read(PointerSetting setting) override;
    Update Write(PointerSetting setting, int value) override;

    // Emits org.kde.KGlobalSettings.notifyChange(SettingsChanged, mouse) on the session bus.
    static void BroadcastMouseChange();

private:
    Update WriteFile(PointerSetting setting, int value);
    QString InputFile() const;
    QString GlobalsFile() const;

    QString folder_;
    std::unique_ptr<SystemSettings> live_;
    Broadcast broadcast_;
};

} // namespace kovrant::platform
