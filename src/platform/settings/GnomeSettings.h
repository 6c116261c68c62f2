#pragma once

#include "SystemSettings.h"

#include <memory>

namespace kovrant::platform {

// GNOME's own pointer settings through GSettings: the mouse's speed and acceleration
// profile and the double-click time. GNOME has no wheel-lines setting. Writes reach
// dconf (persistent) and GNOME's settings daemon applies them to every pointer.
class GnomeSettings : public SystemSettings {
public:
    GnomeSettings();
    ~GnomeSettings() override;

    // False when the schemas are not installed; then nothing is supported.
    bool Available() const;

    QString Name() const override { return QStringLiteral("GNOME"); }
    bool Supports(PointerSetting setting) const override;
    std::optional<int> Read(PointerSetting setting) override;
    Update Write(PointerSetting setting, int value) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kovrant::platform
