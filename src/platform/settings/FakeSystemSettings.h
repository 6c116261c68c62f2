#pragma once

#include "SystemSettings.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kovrant::platform {

// In-memory session settings for tests: chosen values supported, every write logged, any
// value can be made to fail.
class FakeSystemSettings : public SystemSettings {
public:
    // All values supported, with the usual desktop defaults.
    FakeSystemSettings();
    explicit FakeSystemSettings(std::set<PointerSetting> supported);

    QString Name() const override { return QStringLiteral("fake"); }
    bool Supports(PointerSetting setting) const override;
    std::optional<int> Read(PointerSetting setting) override;
    Update Write(PointerSetting setting, int value) override;

    void SetSupported(PointerSetting setting, bool supported);
    void SetValue(PointerSetting setting, int value) { values_[setting] = value; }
    void SetFailing(PointerSetting setting, bool failing);

    // Writes that changed something, in order.
    const std::vector<std::pair<PointerSetting, int>>& Writes() const { return writes_; }
    void ClearWrites() { writes_.clear(); }

private:
    std::set<PointerSetting> supported_;
    std::set<PointerSetting> failing_;
    std::map<PointerSetting, int> values_;
    std::vector<std::pair<PointerSetting, int>> writes_;
};

} // namespace kovrant::platform
