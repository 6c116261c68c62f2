#pragma once

#include "SystemSettings.h"

#include <memory>

namespace kovrant::platform {

// GNOME's own pointer and keyboard settings through GSettings: the mouse's speed and
// acceleration profile, the double-click time, and the keyboard's repeat delay and
// interval. GNOME has no wheel-lines setting and shows no lock states. Writes reach dconf
// (persistent) and GNOME applies them to every pointer and keyboard. Whether keys repeat
// at all ("repeat") stays the user's choice: a profile carries only delay and rate.
class GnomeSettings : public SystemSettings {
public:
    GnomeSettings();
    ~GnomeSettings() override;

    // False when the schemas are not installed; then nothing is supported.
    bool Available() const;

    // The overloads this place does not take stay visible.
    using SystemSettings::Read;
    using SystemSettings::Supports;
    QString Name() const override { return QStringLiteral("GNOME"); }
    bool Supports(PointerSetting setting) const override;
    std::optional<int> Read(PointerSetting setting) override;
    Update Write(PointerSetting setting, int value) override;
    bool Supports(KeyboardSetting setting) const override;
    std::optional<int> Read(KeyboardSetting setting) override;
    Update Write(KeyboardSetting setting, int code) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kovrant::platform
