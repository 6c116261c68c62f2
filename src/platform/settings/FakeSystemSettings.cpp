/*
 * Implements the session settings interface in memory. Pointer values, keyboard codes and lock
 * states sit in maps, and sets say which entries are supported and which fail. Reads answer
 * nullopt and writes answer Failed for an entry that is unsupported or failing. A write that
 * changes a value is appended to a log a caller can inspect and clear, while an equal value
 * answers Unchanged and is not logged.
 */
#include "FakeSystemSettings.h"

namespace kovrant::platform {

namespace {

// Adds the value to the set or removes it; removing a value that is absent does nothing.
template <class Value>
void Include(std::set<Value>& values, Value value, bool included) {
    if (included)
        values.insert(value);
    else
        values.erase(value);
}

} // namespace

// Supports every pointer setting through the other constructor, then adds every keyboard setting
// and every lock key.
FakeSystemSettings::FakeSystemSettings()
    : FakeSystemSettings(
          std::set<PointerSetting>(kPointerSettings.begin(), kPointerSettings.end())) {
    keyboardSupported_.insert(kKeyboardSettings.begin(), kKeyboardSettings.end());
    locksSupported_.insert(kLockKeys.begin(), kLockKeys.end());
}

FakeSystemSettings::FakeSystemSettings(std::set<PointerSetting> supported)
    : supported_(std::move(supported)) {
    // Acceleration is kept as 0 or 1, and the pointer speed starts at its neutral value.
    values_[PointerSetting::Acceleration] = 1;
    values_[PointerSetting::PointerSpeed] = kPointerSpeedNeutral;
    values_[PointerSetting::DoubleClickTime] = 400;
    values_[PointerSetting::WheelLines] = 3;
    // 500 ms and about 33 characters a second, as most desktops start.
    keyboardValues_[KeyboardSetting::RepeatDelay] = 1;
    keyboardValues_[KeyboardSetting::RepeatRate] = kRepeatRateCodeMax;
}

bool FakeSystemSettings::Supports(PointerSetting setting) const {
    return supported_.count(setting) != 0;
}

std::optional<int> FakeSystemSettings::Read(PointerSetting setting) {
    // Page scrolling shares the wheel-lines value, so reading it answers whatever wheel lines
    // holds.
    if (setting == PointerSetting::WheelPageScroll)
        setting = PointerSetting::WheelLines;
    if (!Supports(setting) || failing_.count(setting))
        return std::nullopt;
    return values_[setting];
}

SystemSettings::Update FakeSystemSettings::Write(PointerSetting setting, int value) {
    // Writing the page-scroll value to wheel lines needs page-scroll support, while the failing
    // check still looks at wheel lines itself.
    const PointerSetting support =
        setting == PointerSetting::WheelLines && value == kWheelPageScroll
            ? PointerSetting::WheelPageScroll
            : setting;
    if (!Supports(support) || failing_.count(setting))
        return Update::Failed;
    int& current = values_[setting];
    // Acceleration compares only on or off: with 1 stored, writing 5 answers Unchanged and the
    // stored 1 stays.
    const bool same =
        setting == PointerSetting::Acceleration ? (current != 0) == (value != 0) : current == value;
    if (same)
        return Update::Unchanged;
    current = value;
    writes_.emplace_back(setting, value);
    return Update::Written;
}

void FakeSystemSettings::SetSupported(PointerSetting setting, bool supported) {
    Include(supported_, setting, supported);
}

void FakeSystemSettings::SetFailing(PointerSetting setting, bool failing) {
    Include(failing_, setting, failing);
}

bool FakeSystemSettings::Supports(KeyboardSetting setting) const {
    return keyboardSupported_.count(setting) != 0;
}

std::optional<int> FakeSystemSettings::Read(KeyboardSetting setting) {
    if (!Supports(setting) || keyboardFailing_.count(setting))
        return std::nullopt;
    return keyboardValues_[setting];
}

SystemSettings::Update FakeSystemSettings::Write(KeyboardSetting setting, int code) {
    // A code outside the valid range for its setting fails even when the setting is supported.
    const bool inRange = setting == KeyboardSetting::RepeatDelay
                             ? RepeatDelayMs(code).has_value()
                             : RepeatRatePerSecond(code).has_value();
    if (!Supports(setting) || keyboardFailing_.count(setting) || !inRange)
        return Update::Failed;
    int& current = keyboardValues_[setting];
    if (current == code)
        return Update::Unchanged;
    current = code;
    keyboardWrites_.emplace_back(setting, code);
    return Update::Written;
}

bool FakeSystemSettings::Supports(LockKey key) const {
    return locksSupported_.count(key) != 0;
}

// A supported key that was never set reads as off, because the map's operator[] inserts false.
std::optional<bool> FakeSystemSettings::Read(LockKey key) {
    if (!Supports(key))
        return std::nullopt;
    return locks_[key];
}

void FakeSystemSettings::SetSupported(KeyboardSetting setting, bool supported) {
    Include(keyboardSupported_, setting, supported);
}

void FakeSystemSettings::SetFailing(KeyboardSetting setting, bool failing) {
    Include(keyboardFailing_, setting, failing);
}

void FakeSystemSettings::SetSupported(LockKey key, bool supported) {
    Include(locksSupported_, key, supported);
}

} // namespace kovrant::platform
