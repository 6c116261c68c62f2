#pragma once

#include "SystemSettings.h"

namespace kovrant::platform {

// The lock states as the kernel's keyboard LEDs show them ("<folder>/input3::capslock/
// brightness"), for sessions without an X server to ask (Wayland, the console). The
// session lights the same LEDs on every keyboard; a lock counts as on when any keyboard
// shows it lit. Keyboards come and go, so the folder is looked at on every call.
class KernelLockLeds : public SystemSettings {
public:
    explicit KernelLockLeds(QString ledsFolder = QStringLiteral("/sys/class/leds"));

    // The overloads this place does not take stay visible.
    using SystemSettings::Read;
    using SystemSettings::Supports;
    using SystemSettings::Write;
    QString Name() const override { return QStringLiteral("keyboard LEDs"); }
    bool Supports(PointerSetting) const override { return false; }
    std::optional<int> Read(PointerSetting) override { return std::nullopt; }
    Update Write(PointerSetting, int) override { return Update::Failed; }
    bool Supports(LockKey key) const override;
    std::optional<bool> Read(LockKey key) override;

private:
    QString folder_;
};

} // namespace kovrant::platform
