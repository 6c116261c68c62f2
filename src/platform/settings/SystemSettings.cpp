/*
 * Holds the unit conversions and apply helpers that every settings backend shares, plus the chain
 * that routes each value to one backend. ApplyPointerSettings and ApplyKeyRepeat range-check a
 * profile, ask Supports, then call Write, and turn each backend Update into an ApplyOutcome per
 * value. ChainedSystemSettings picks, for each setting or lock key, the first member whose
 * Supports says yes, and forwards Read and Write to that member alone. SessionInfo reads the XDG
 * environment that CreateSystemSettings uses to choose the members.
 */
#include "SystemSettings.h"

#include <QDir>
#include <QProcessEnvironment>

#include <algorithm>
#include <cmath>

namespace kovrant::platform {

const char* PointerSettingName(PointerSetting setting) {
    switch (setting) {
    case PointerSetting::Acceleration:
        return "acceleration";
    case PointerSetting::PointerSpeed:
        return "pointer speed";
    case PointerSetting::DoubleClickTime:
        return "double-click time";
    case PointerSetting::WheelLines:
        return "wheel lines";
    case PointerSetting::WheelPageScroll:
        return "wheel page scrolling";
    }
    return "?";
}

const char* KeyboardSettingName(KeyboardSetting setting) {
    switch (setting) {
    case KeyboardSetting::RepeatDelay:
        return "keyboard repeat delay";
    case KeyboardSetting::RepeatRate:
        return "keyboard repeat rate";
    }
    return "?";
}

namespace {

constexpr int kRepeatDelayStepMs = 250;
constexpr double kRepeatRateSlowest = 2.5;
constexpr double kRepeatRateFastest = 30.0;
constexpr double kRepeatRateStep = (kRepeatRateFastest - kRepeatRateSlowest) / kRepeatRateCodeMax;

} // namespace

std::optional<int> RepeatDelayMs(int code) {
    if (code < 0 || code > kRepeatDelayCodeMax)
        return std::nullopt;
    // Code 2 gives 250 * 3 = 750 ms; the +1 makes code 0 the shortest delay of 250 ms rather than
    // zero.
    return kRepeatDelayStepMs * (code + 1);
}

std::optional<double> RepeatRatePerSecond(int code) {
    if (code < 0 || code > kRepeatRateCodeMax)
        return std::nullopt;
    // Code 16 gives 2.5 + 16 * 0.887, about 16.7 characters a second.
    return kRepeatRateSlowest + kRepeatRateStep * code;
}

std::optional<int> RepeatIntervalMs(int code) {
    const auto rate = RepeatRatePerSecond(code);
    // Rounds to whole milliseconds, so code 16 (about 16.7 a second) gives 60 ms; an out-of-range
    // code passes the empty result through.
    return rate ? std::optional<int>(int(std::lround(1000.0 / *rate))) : std::nullopt;
}

int RepeatDelayCode(int ms) {
    // A session delay of 600 ms is 2.4 steps, which rounds to 2, and minus one gives code 1 (500
    // ms); 100 ms rounds to 0, and the resulting -1 is clamped up to code 0.
    const long code = std::lround(double(ms) / kRepeatDelayStepMs) - 1;
    return int(std::clamp(code, 0L, long(kRepeatDelayCodeMax)));
}

int RepeatRateCode(double perSecond) {
    // A rate that is not a number is treated as the fastest code, the same as an interval of zero.
    if (std::isnan(perSecond))
        return kRepeatRateCodeMax;
    // 25 characters a second is (25 - 2.5) / 0.887, about 25.4 steps, so code 25; rates below 2.5
    // or above 30 clamp to 0 or 31.
    const double code = std::round((perSecond - kRepeatRateSlowest) / kRepeatRateStep);
    return int(std::clamp(code, 0.0, double(kRepeatRateCodeMax)));
}

// A 40 ms interval is 25 a second and gives code 25; zero and negative intervals both take the
// fastest code.
int RepeatRateCodeOfInterval(int ms) {
    // No pause between repeats is as fast as it gets.
    return ms > 0 ? RepeatRateCode(1000.0 / ms) : kRepeatRateCodeMax;
}

const char* ApplyOutcomeName(ApplyOutcome outcome) {
    switch (outcome) {
    case ApplyOutcome::Written:
        return "written";
    case ApplyOutcome::Unchanged:
        return "unchanged";
    case ApplyOutcome::OutOfRange:
        return "out of range";
    case ApplyOutcome::Unsupported:
        return "unsupported";
    case ApplyOutcome::Failed:
        return "failed";
    }
    return "?";
}

// Only Failed counts here; OutOfRange and Unsupported pointer values are not failures, unlike
// under the keyboard report's rule.
bool PointerApplyReport::AnyFailed() const {
    return acceleration == ApplyOutcome::Failed || speed == ApplyOutcome::Failed ||
           doubleClick == ApplyOutcome::Failed || wheel == ApplyOutcome::Failed;
}

namespace {

// Maps the backend's three-way Update one to one; any value outside the enum also ends up as
// Failed.
ApplyOutcome OutcomeOf(SystemSettings::Update update) {
    switch (update) {
    case SystemSettings::Update::Written:
        return ApplyOutcome::Written;
    case SystemSettings::Update::Unchanged:
        return ApplyOutcome::Unchanged;
    case SystemSettings::Update::Failed:
        break;
    }
    return ApplyOutcome::Failed;
}

// support is the setting whose Supports answer decides, and setting is the one written; they
// differ only for page scrolling, which asks about WheelPageScroll but writes WheelLines.
ApplyOutcome Put(SystemSettings& settings, PointerSetting support, PointerSetting setting,
                 int value) {
    if (!settings.Supports(support))
        return ApplyOutcome::Unsupported;
    return OutcomeOf(settings.Write(setting, value));
}

ApplyOutcome Put(SystemSettings& settings, KeyboardSetting setting, int code, int maxCode) {
    if (!settings.Supports(setting))
        return ApplyOutcome::Unsupported;
    // Support is asked before the range, so a backend that keeps no repeat reports Unsupported
    // even for a bad code.
    if (code < 0 || code > maxCode)
        return ApplyOutcome::OutOfRange;
    return OutcomeOf(settings.Write(setting, code));
}

} // namespace

PointerApplyReport ApplyPointerSettings(SystemSettings& settings, const PointerProfile& profile) {
    PointerApplyReport report;
    // Any nonzero precision byte becomes 1, so precision 2 and precision 1 write the same value.
    report.acceleration = Put(settings, PointerSetting::Acceleration, PointerSetting::Acceleration,
                              profile.precision != 0 ? 1 : 0);

    // Here the range check comes before any Supports call, so an out-of-range value is reported
    // OutOfRange even where the session could not take it anyway.
    if (profile.speed >= kPointerSpeedMin && profile.speed <= kPointerSpeedMax)
        report.speed = Put(settings, PointerSetting::PointerSpeed, PointerSetting::PointerSpeed,
                           profile.speed);
    else
        report.speed = ApplyOutcome::OutOfRange;

    if (profile.doubleClickMs >= 200 && profile.doubleClickMs <= 900)
        report.doubleClick = Put(settings, PointerSetting::DoubleClickTime,
                                 PointerSetting::DoubleClickTime, profile.doubleClickMs);
    else
        report.doubleClick = ApplyOutcome::OutOfRange;

    // The lines range is checked even when the profile asks for page scrolling, so a page-scroll
    // profile with wheelLines 0 is reported OutOfRange.
    if (profile.wheelLines >= 1 && profile.wheelLines <= 11) {
        // Page scrolling the session cannot take is reported, never turned into lines.
        if (profile.wheelOnePage != 0)
            report.wheel = Put(settings, PointerSetting::WheelPageScroll,
                               PointerSetting::WheelLines, kWheelPageScroll);
        else
            report.wheel = Put(settings, PointerSetting::WheelLines, PointerSetting::WheelLines,
                               profile.wheelLines);
    } else {
        report.wheel = ApplyOutcome::OutOfRange;
    }
    return report;
}

bool KeyRepeatApplyReport::AnyFailed() const {
    auto failed = [](ApplyOutcome outcome) {
        // An out-of-range code counts as a failure here, so a profile with delay code 4 makes
        // AnyFailed true; Unsupported does not.
        return outcome == ApplyOutcome::Failed || outcome == ApplyOutcome::OutOfRange;
    };
    return failed(delay) || failed(rate);
}

KeyRepeatApplyReport ApplyKeyRepeat(SystemSettings& settings, const KeyRepeatCodes& codes) {
    // Delay is put before rate, and the two are independent: a failed delay does not keep the rate
    // from being written.
    return {Put(settings, KeyboardSetting::RepeatDelay, codes.delay, kRepeatDelayCodeMax),
            Put(settings, KeyboardSetting::RepeatRate, codes.rate, kRepeatRateCodeMax)};
}

std::optional<KeyRepeatCodes> ReadKeyRepeat(SystemSettings& settings) {
    const auto delay = settings.Read(KeyboardSetting::RepeatDelay);
    const auto rate = settings.Read(KeyboardSetting::RepeatRate);
    // One unreadable value discards the other, so callers never get a half-known repeat.
    if (!delay || !rate)
        return std::nullopt;
    return KeyRepeatCodes{*delay, *rate};
}

std::optional<HostLockKeys> ReadLockKeys(SystemSettings& settings) {
    bool shown = false;
    auto on = [&](LockKey key) {
        if (!settings.Supports(key))
            return false;
        // shown records that some place reports the key at all; a supported key whose Read fails
        // still counts as shown and reads as off.
        shown = true;
        return settings.Read(key).value_or(false);
    };
    const HostLockKeys keys{on(LockKey::NumLock), on(LockKey::CapsLock), on(LockKey::ScrollLock)};
    // With no supported key the result is empty rather than all three off, which keeps "no known
    // state" apart from "all off".
    return shown ? std::optional<HostLockKeys>(keys) : std::nullopt;
}

ChainedSystemSettings::ChainedSystemSettings(std::vector<std::unique_ptr<SystemSettings>> chain)
    : chain_(std::move(chain)) {}

QString ChainedSystemSettings::Name() const {
    QStringList names;
    for (const auto& member : chain_)
        names << member->Name();
    // The members' names are joined in chain order, such as "KDE + keyboard LEDs"; an empty chain
    // gives an empty name.
    return names.join(QStringLiteral(" + "));
}

template <class Value>
SystemSettings* ChainedSystemSettings::FirstSupporting(Value value) const {
    // Chain order is priority: the first member that says yes wins, even if a later one could also
    // take the value.
    for (const auto& member : chain_)
        if (member->Supports(value))
            return member.get();
    return nullptr;
}

SystemSettings* ChainedSystemSettings::TargetOf(PointerSetting setting) const {
    return FirstSupporting(setting);
}
SystemSettings* ChainedSystemSettings::TargetOf(KeyboardSetting setting) const {
    return FirstSupporting(setting);
}
SystemSettings* ChainedSystemSettings::TargetOf(LockKey key) const {
    return FirstSupporting(key);
}

bool ChainedSystemSettings::Supports(PointerSetting setting) const {
    return TargetOf(setting) != nullptr;
}

std::optional<int> ChainedSystemSettings::Read(PointerSetting setting) {
    SystemSettings* target = TargetOf(setting);
    // A failed Read from the chosen member is returned as is; later members are not tried.
    return target ? target->Read(setting) : std::nullopt;
}

SystemSettings::Update ChainedSystemSettings::Write(PointerSetting setting, int value) {
    // One page per notch is a wheel-lines value, but whoever takes page scrolling takes it.
    const PointerSetting support =
        setting == PointerSetting::WheelLines && value == kWheelPageScroll
            ? PointerSetting::WheelPageScroll
            : setting;
    SystemSettings* target = TargetOf(support);
    // The chosen member receives the original WheelLines setting with the page value; when no
    // member takes it, the write reports Failed.
    return target ? target->Write(setting, value) : Update::Failed;
}

bool ChainedSystemSettings::Supports(KeyboardSetting setting) const {
    return TargetOf(setting) != nullptr;
}

std::optional<int> ChainedSystemSettings::Read(KeyboardSetting setting) {
    SystemSettings* target = TargetOf(setting);
    return target ? target->Read(setting) : std::nullopt;
}

SystemSettings::Update ChainedSystemSettings::Write(KeyboardSetting setting, int code) {
    SystemSettings* target = TargetOf(setting);
    return target ? target->Write(setting, code) : Update::Failed;
}

bool ChainedSystemSettings::Supports(LockKey key) const {
    return TargetOf(key) != nullptr;
}

std::optional<bool> ChainedSystemSettings::Read(LockKey key) {
    SystemSettings* target = TargetOf(key);
    return target ? target->Read(key) : std::nullopt;
}

SessionInfo SessionInfo::FromEnvironment() {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    SessionInfo info;
    info.currentDesktop = env.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    info.sessionType = env.value(QStringLiteral("XDG_SESSION_TYPE"));
    info.waylandDisplay = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    info.x11Display = !env.value(QStringLiteral("DISPLAY")).isEmpty();
    info.configFolder = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    // An unset or empty XDG_CONFIG_HOME falls back to .config under the home folder.
    if (info.configFolder.isEmpty())
        info.configFolder = QDir::homePath() + QStringLiteral("/.config");
    return info;
}

namespace {

bool DesktopListed(const QString& desktops, std::initializer_list<const char*> names) {
    // XDG_CURRENT_DESKTOP may list several names, such as "ubuntu:GNOME"; any one matching,
    // case-insensitively, is enough, and empty pieces between colons are ignored.
    for (const QString& desktop : desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        for (const char* name : names)
            if (desktop.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

} // namespace

bool SessionInfo::IsGnome() const {
    // Desktops built on GNOME's settings daemon read the same keys.
    return DesktopListed(currentDesktop, {"GNOME", "GNOME-Classic", "GNOME-Flashback", "Unity",
                                          "Budgie", "ubuntu", "Pantheon"});
}

bool SessionInfo::IsKde() const {
    return DesktopListed(currentDesktop, {"KDE"});
}

bool SessionInfo::IsWayland() const {
    // Either sign is enough: a non-empty WAYLAND_DISPLAY, or a session type of "wayland" in any
    // letter case.
    return waylandDisplay ||
           sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

double PointerSpeedToUnit(int speed) {
    speed = std::clamp(speed, kPointerSpeedMin, kPointerSpeedMax);
    const int offset = speed - kPointerSpeedNeutral;
    // The two halves have different spans (9 below neutral, 10 above), so speed 5 gives -5/9,
    // about -0.56, while speed 15 gives 0.5; out-of-range speeds are clamped first.
    return offset >= 0 ? offset / double(kPointerSpeedMax - kPointerSpeedNeutral)
                       : offset / double(kPointerSpeedNeutral - kPointerSpeedMin);
}

int PointerSpeedFromUnit(double unit) {
    // NaN and infinities give the neutral speed 10 rather than an end of the range.
    if (!std::isfinite(unit))
        return kPointerSpeedNeutral;
    unit = std::clamp(unit, -1.0, 1.0);
    const double span = unit >= 0 ? kPointerSpeedMax - kPointerSpeedNeutral
                                  : kPointerSpeedNeutral - kPointerSpeedMin;
    // lround rounds halves away from zero, so -0.5 times 9 is -4.5, which rounds to -5 and gives
    // speed 5; 0.5 gives 15.
    return kPointerSpeedNeutral + int(std::lround(unit * span));
}

} // namespace kovrant::platform
