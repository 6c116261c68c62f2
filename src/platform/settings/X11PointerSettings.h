#pragma once

#include "SystemSettings.h"

#include <memory>

namespace kovrant::platform {

// The X server's pointer settings, for sessions without a desktop of their own. Pointer
// devices driven by libinput take speed ("libinput Accel Speed") and acceleration
// ("libinput Accel Profile Enabled": adaptive or flat) as device properties; without
// libinput, acceleration is the core pointer control and speed the server's constant
// deceleration of each pointer. The X server keeps no double-click time or wheel lines,
// and nothing it holds survives the session.
class X11PointerSettings : public SystemSettings {
public:
    enum class Mode { Unavailable, Libinput, Legacy };

    // displayName empty: $DISPLAY.
    explicit X11PointerSettings(const QString& displayName = {});
    ~X11PointerSettings() override;

    bool Connected() const;
    // Looked up on every call: pointers come and go.
    Mode CurrentMode() const;

    // The overloads this place does not take stay visible.
    using SystemSettings::Read;
    using SystemSettings::Supports;
    using SystemSettings::Write;
    QString Name() const override;
    bool Supports(PointerSetting setting) const override;
    std::optional<int> Read(PointerSetting setting) override;
    Update Write(PointerSetting setting, int value) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kovrant::platform
