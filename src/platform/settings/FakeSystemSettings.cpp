#include "FakeSystemSettings.h"

namespace kovrant::platform {

FakeSystemSettings::FakeSystemSettings()
    : FakeSystemSettings(
          std::set<PointerSetting>(kPointerSettings.begin(), kPointerSettings.end())) {}

FakeSystemSettings::FakeSystemSettings(std::set<PointerSetting> supported)
    : supported_(std::move(supported)) {
    values_[PointerSetting::Acceleration] = 1;
    values_[PointerSetting::PointerSpeed] = kPointerSpeedNeutral;
    values_[PointerSetting::DoubleClickTime] = 400;
    values_[PointerSetting::WheelLines] = 3;
}

bool FakeSystemSettings::Supports(PointerSetting setting) const {
    return supported_.count(setting) != 0;
}

std::optional<int> FakeSystemSettings::Read(PointerSetting setting) {
    if (setting == PointerSetting::WheelPageScroll)
        setting = PointerSetting::WheelLines;
    if (!Supports(setting) || failing_.count(setting))
        return std::nullopt;
    return values_[setting];
}

SystemSettings::Update FakeSystemSettings::Write(PointerSetting setting, int value) {
    const PointerSetting support =
        setting == PointerSetting::WheelLines && value == kWheelPageScroll
            ? PointerSetting::WheelPageScroll
            : setting;
    if (!Supports(support) || failing_.count(setting))
        return Update::Failed;
    int& current = values_[setting];
    const bool same =
        setting == PointerSetting::Acceleration ? (current != 0) == (value != 0) : current == value;
    if (same)
        return Update::Unchanged;
    current = value;
    writes_.emplace_back(setting, value);
    return Update::Written;
}

void FakeSystemSettings::SetSupported(PointerSetting setting, bool supported) {
    if (supported)
        supported_.insert(setting);
    else
        supported_.erase(setting);
}

void FakeSystemSettings::SetFailing(PointerSetting setting, bool failing) {
    if (failing)
        failing_.insert(setting);
    else
        failing_.erase(setting);
}

} // namespace kovrant::platform
