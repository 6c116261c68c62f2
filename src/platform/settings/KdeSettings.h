#pragma once

#include "SystemSettings.h"

#include <functional>

namespace kovrant::platform {

// KDE's own pointer settings: acceleration and speed in "kcminputrc" [Mouse], double-click
// time and wheel lines in "kdeglobals" [KDE], in the user's configuration folder. Other
// lines of those files are kept. After a write running KDE programs are told through the
// KGlobalSettings change signal. KDE has no page-per-notch scrolling.
class KdeSettings : public SystemSettings {
public:
    using Broadcast = std::function<void()>;

    // broadcast defaults to the session-bus signal; tests pass their own.
    explicit KdeSettings(QString configFolder, Broadcast broadcast = {});

    QString Name() const override { return QStringLiteral("KDE"); }
    bool Supports(PointerSetting setting) const override;
    std::optional<int> Read(PointerSetting setting) override;
    Update Write(PointerSetting setting, int value) override;

    // Emits org.kde.KGlobalSettings.notifyChange(SettingsChanged, mouse) on the session bus.
    static void BroadcastMouseChange();

private:
    QString InputFile() const;
    QString GlobalsFile() const;

    QString folder_;
    Broadcast broadcast_;
};

} // namespace kovrant::platform
