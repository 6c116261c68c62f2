#pragma once

#include "SystemSettings.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kovrant::platform {

// In-memory session settings for tests: chosen values supported, every write logged, any
// value can be made to fail. Keyboard values are kept as codes; lock keys are set by the
// test.
class FakeSystemSettings : public SystemSettings {
public:
    // All values and lock keys supported, with the usual desktop defaults and every lock
    // key off.
    FakeSystemSettings();
    // Only the given pointer values; no keyboard value, no lock key.
    explicit FakeSystemSettings(std::set<PointerSetting> supported);

    QString Name() const override { return QStringLiteral("fake"); }
    bool Supports(PointerSetting setting) const override;
    std::optional<int> Read(PointerSetting setting) override;
    Update Write(PointerSetting setting, int value) override;
    bool Supports(KeyboardSetting setting) const override;
    std::optional<int> Read(KeyboardSetting setting) override;
    Update Write(KeyboardSetting setting, int code) override;
    bool Supports(LockKey key) const override;
    std::optional<bool> Read(LockKey key) override;

    void SetSupported(PointerSetting setting, bool supported);
    void SetValue(PointerSetting setting, int value) { values_[setting] = value; }
    void SetFailing(PointerSetting setting, bool failing);
    void SetSupported(KeyboardSetting setting, bool supported);
    void SetValue(KeyboardSetting setting, int code) { keyboardValues_[setting] = code; }
    void SetFailing(KeyboardSetting setting, bool failing);
    void SetSupported(LockKey key, bool supported);
    void SetLock(LockKey key, bool on) { locks_[key] = on; }

    // Writes that changed something, in order.
    const std::vector<std::pair<PointerSetting, int>>& Writes() const { return writes_; }
    const std::vector<std::pair<KeyboardSetting, int>>& KeyboardWrites() const {
        return keyboardWrites_;
    }
    void ClearWrites() {
        writes_.clear();
        keyboardWrites_.clear();
    }

private:
    std::set<PointerSetting> supported_;
    std::set<PointerSetting> failing_;
    std::map<PointerSetting, int> values_;
    std::vector<std::pair<PointerSetting, int>> writes_;
    std::set<KeyboardSetting> keyboardSupported_;
    std::set<KeyboardSetting> keyboardFailing_;
    std::map<KeyboardSetting, int> keyboardValues_;
    std::vector<std::pair<KeyboardSetting, int>> keyboardWrites_;
    std::set<LockKey> locksSupported_;
    std::map<LockKey, bool> locks_;
};

} // namespace kovrant::platform
