#pragma once

#include "SystemSettings.h"

#include <functional>
#include <memory>

namespace kovrant::platform {

// KDE's own pointer and keyboard settings: acceleration and speed in "kcminputrc"
// [Mouse], the keyboard's repeat delay (ms) and rate (characters a second) in "kcminputrc"
// [Keyboard], double-click time and wheel lines in "kdeglobals" [KDE], in the user's
// configuration folder. Other lines of those files are kept. After a write running KDE
// programs are told: pointer values through the KGlobalSettings change signal, the
// repeat through the configuration-change notice KWin follows under Wayland. KDE has no
// page-per-notch scrolling and shows no lock states.
//
// KDE reads the [Mouse] and [Keyboard] keys only when a session starts under X11 (KWin
// keeps per-device pointer settings of its own under Wayland); acceleration and speed are
// therefore taken only with a live X server beside the file, which gets the same values
// at once, as does the repeat.
class KdeSettings : public SystemSettings {
public:
    enum class Change { Mouse, Keyboard };
    using Broadcast = std::function<void(Change)>;

    // live: where acceleration and speed take effect now (the X server), or nullptr, which
    // leaves them unsupported. broadcast defaults to the session-bus signal.
    KdeSettings(QString configFolder, std::unique_ptr<SystemSettings> live,
                Broadcast broadcast = {});

    // The overloads this place does not take stay visible.
    using SystemSettings::Read;
    using SystemSettings::Supports;
    QString Name() const override { return QStringLiteral("KDE"); }
    bool Supports(PointerSetting setting) const override;
    std::optional<int> Read(PointerSetting setting) override;
    Update Write(PointerSetting setting, int value) override;
    bool Supports(KeyboardSetting) const override { return true; }
    std::optional<int> Read(KeyboardSetting setting) override;
    Update Write(KeyboardSetting setting, int code) override;

    // On the session bus: Mouse emits org.kde.KGlobalSettings.notifyChange(SettingsChanged,
    // mouse); Keyboard emits org.kde.kconfig.notify.ConfigChanged for kcminputrc [Keyboard].
    static void BroadcastChange(Change change);

private:
    Update WriteFile(PointerSetting setting, int value);
    Update WriteFile(KeyboardSetting setting, int code);
    template <class Setting>
    Update WriteWithLive(Setting setting, int value);
    QString InputFile() const;
    QString GlobalsFile() const;

    QString folder_;
    std::unique_ptr<SystemSettings> live_;
    Broadcast broadcast_;
};

} // namespace kovrant::platform
