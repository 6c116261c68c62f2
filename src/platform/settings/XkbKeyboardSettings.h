#pragma once

#include "SystemSettings.h"

#include <memory>

namespace kovrant::platform {

// The X server's keyboard through XKB, for sessions whose desktop keeps no repeat of its
// own: the core keyboard's repeat delay and interval, and the lock states of its named
// indicators ("Num Lock", "Caps Lock", "Scroll Lock"). Nothing written here survives the
// session.
class XkbKeyboardSettings : public SystemSettings {
public:
    // displayName empty: $DISPLAY.
    explicit XkbKeyboardSettings(const QString& displayName = {});
    ~XkbKeyboardSettings() override;

    // Reached an X server that speaks XKB.
    bool Connected() const;

    QString Name() const override { return QStringLiteral("X server (XKB)"); }
    bool Supports(PointerSetting) const override { return false; }
    std::optional<int> Read(PointerSetting) override { return std::nullopt; }
    Update Write(PointerSetting, int) override { return Update::Failed; }
    bool Supports(KeyboardSetting setting) const override;
    std::optional<int> Read(KeyboardSetting setting) override;
    Update Write(KeyboardSetting setting, int code) override;
    bool Supports(LockKey key) const override;
    std::optional<bool> Read(LockKey key) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kovrant::platform
