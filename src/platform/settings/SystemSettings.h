#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kovrant::platform {

// The pointer values a device profile carries, in the units the profiles store them:
// acceleration 0/1, pointer speed 1..20 (10 = unchanged motion), double-click time in
// milliseconds, wheel lines per notch (kWheelPageScroll = one page per notch).
enum class PointerSetting {
    Acceleration,
    PointerSpeed,
    DoubleClickTime,
    WheelLines,
    WheelPageScroll, // a value of its own only for support: it is written as WheelLines
};
inline constexpr std::array<PointerSetting, 5> kPointerSettings{
    PointerSetting::Acceleration, PointerSetting::PointerSpeed, PointerSetting::DoubleClickTime,
    PointerSetting::WheelLines, PointerSetting::WheelPageScroll};

// Wheel lines value meaning "scroll one page per notch" (all bits set).
inline constexpr int32_t kWheelPageScroll = -1;

inline constexpr int kPointerSpeedMin = 1;
inline constexpr int kPointerSpeedMax = 20;
inline constexpr int kPointerSpeedNeutral = 10;

const char* PointerSettingName(PointerSetting setting);

// The keyboard values a keyboard profile carries, as the codes it stores them in.
enum class KeyboardSetting { RepeatDelay, RepeatRate };
inline constexpr std::array<KeyboardSetting, 2> kKeyboardSettings{KeyboardSetting::RepeatDelay,
                                                                  KeyboardSetting::RepeatRate};
const char* KeyboardSettingName(KeyboardSetting setting);

// Repeat delay codes 0..3 are 250, 500, 750 and 1000 ms before the first repeat.
inline constexpr int kRepeatDelayCodeMax = 3;
// Repeat rate codes 0..31 run linearly in characters a second, from 2.5 (code 0) to 30
// (code 31), a step of 27.5 / 31 (about 0.89) each; sessions keeping an interval between
// repeats get 1000 ms over that rate, rounded (400 ms for code 0, 33 ms for code 31).
inline constexpr int kRepeatRateCodeMax = 31;

// Nothing for a code out of range: such a code is never written.
std::optional<int> RepeatDelayMs(int code);
std::optional<double> RepeatRatePerSecond(int code);
std::optional<int> RepeatIntervalMs(int code);
// The nearest code to a session's value; values beyond either end give the end's code.
int RepeatDelayCode(int ms);
int RepeatRateCode(double perSecond);
int RepeatRateCodeOfInterval(int ms);

// The host's lock keys, which the session shows and a keyboard page mirrors; read only.
enum class LockKey { NumLock, CapsLock, ScrollLock };
inline constexpr std::array<LockKey, 3> kLockKeys{LockKey::NumLock, LockKey::CapsLock,
                                                  LockKey::ScrollLock};

// One place the session keeps its pointer and keyboard settings (a desktop's
// configuration, the X server, the kernel's keyboard LEDs). Values cross this interface in
// profile units; each backend converts to its own and compares there, so a value is
// written only when it really differs.
class SystemSettings {
public:
    enum class Update { Written, Unchanged, Failed };

    virtual ~SystemSettings() = default;

    // Short name for messages ("GNOME", "KDE", "X server (libinput)", ...).
    virtual QString Name() const = 0;
    // Whether this session can take the value; pages show what it cannot take disabled.
    virtual bool Supports(PointerSetting setting) const = 0;
    // The current value in profile units, or nothing when it cannot be read.
    virtual std::optional<int> Read(PointerSetting setting) = 0;
    // Writes value (already range-checked) persistently and tells running programs,
    // unless the current value is already the same.
    virtual Update Write(PointerSetting setting, int value) = 0;

    // The keyboard values in codes, alike; a place that keeps none takes none. A code out
    // of range is refused (Failed) and never written.
    virtual bool Supports(KeyboardSetting) const { return false; }
    virtual std::optional<int> Read(KeyboardSetting) { return std::nullopt; }
    virtual Update Write(KeyboardSetting, int) { return Update::Failed; }

    // Whether this place shows the lock key's state, and whether the key is on now.
    virtual bool Supports(LockKey) const { return false; }
    virtual std::optional<bool> Read(LockKey) { return std::nullopt; }
};

// The values of one profile, stored as the profile holds them (possibly out of range).
struct PointerProfile {
    uint8_t precision = 0; // acceleration ("enhance pointer precision")
    int32_t speed = kPointerSpeedNeutral;
    int32_t doubleClickMs = 550;
    int32_t wheelLines = 3;
    uint8_t wheelOnePage = 0;
};

enum class ApplyOutcome {
    Written,
    Unchanged,
    OutOfRange,  // the profile's value is outside what may be written; nothing was
    Unsupported, // the session cannot take it; nothing was written
    Failed,
};
const char* ApplyOutcomeName(ApplyOutcome outcome);

struct PointerApplyReport {
    ApplyOutcome acceleration = ApplyOutcome::Unchanged;
    ApplyOutcome speed = ApplyOutcome::Unchanged;
    ApplyOutcome doubleClick = ApplyOutcome::Unchanged;
    ApplyOutcome wheel = ApplyOutcome::Unchanged;

    bool AnyFailed() const;
};

// Puts a profile's pointer values into the session: acceleration when its truth differs,
// speed when 1..20, double-click time when 200..900 ms, wheel lines when 1..11 (one page
// per notch instead when the profile asks for it). Values out of range and values the
// session cannot take are left alone and reported.
PointerApplyReport ApplyPointerSettings(SystemSettings& settings, const PointerProfile& profile);

// A keyboard profile's repeat, as codes (possibly out of range).
struct KeyRepeatCodes {
    int delay = 1;
    int rate = kRepeatRateCodeMax;
};

struct KeyRepeatApplyReport {
    ApplyOutcome delay = ApplyOutcome::Unchanged;
    ApplyOutcome rate = ApplyOutcome::Unchanged;

    // A value the session takes was not written (it failed or its code is out of range).
    bool AnyFailed() const;
};

// Puts the repeat codes into the session where they differ. Codes out of range and
// values the session cannot take are left alone and reported.
KeyRepeatApplyReport ApplyKeyRepeat(SystemSettings& settings, const KeyRepeatCodes& codes);
// The session's repeat as the nearest codes; nothing unless both can be read.
std::optional<KeyRepeatCodes> ReadKeyRepeat(SystemSettings& settings);

struct HostLockKeys {
    bool numLock = false;
    bool capsLock = false;
    bool scrollLock = false;
};
// The lock keys the session shows (the others read as off); nothing when it shows none.
std::optional<HostLockKeys> ReadLockKeys(SystemSettings& settings);

// Several places in order: each value goes to the first one that supports it.
class ChainedSystemSettings : public SystemSettings {
public:
    explicit ChainedSystemSettings(std::vector<std::unique_ptr<SystemSettings>> chain);

    QString Name() const override;
    bool Supports(PointerSetting setting) const override;
    std::optional<int> Read(PointerSetting setting) override;
    Update Write(PointerSetting setting, int value) override;
    bool Supports(KeyboardSetting setting) const override;
    std::optional<int> Read(KeyboardSetting setting) override;
    Update Write(KeyboardSetting setting, int code) override;
    bool Supports(LockKey key) const override;
    std::optional<bool> Read(LockKey key) override;

    // The member that takes the value, or nullptr.
    SystemSettings* TargetOf(PointerSetting setting) const;
    SystemSettings* TargetOf(KeyboardSetting setting) const;
    SystemSettings* TargetOf(LockKey key) const;

private:
    template <class Value>
    SystemSettings* FirstSupporting(Value value) const;

    std::vector<std::unique_ptr<SystemSettings>> chain_;
};

struct SessionInfo {
    QString currentDesktop; // XDG_CURRENT_DESKTOP
    QString sessionType;    // XDG_SESSION_TYPE
    bool waylandDisplay = false;
    bool x11Display = false;
    QString configFolder; // XDG_CONFIG_HOME or ~/.config

    static SessionInfo FromEnvironment();
    bool IsGnome() const;
    bool IsKde() const;
    bool IsWayland() const;
};

// The settings of the running session: the desktop's own where GNOME or KDE runs, else
// the X server's pointer devices and keyboard; lock states from the X server, else from
// the kernel's keyboard LEDs. Under Wayland the X server (XWayland) is never used: it
// holds neither the real pointer nor the real keyboard.
std::unique_ptr<SystemSettings> CreateSystemSettings(const SessionInfo& session);
std::unique_ptr<SystemSettings> CreateSystemSettings();

// Conversions shared by the backends whose pointer speed is a -1..1 range with 0 as the
// unchanged motion (libinput and the desktops on top of it): 1 -> -1, 10 -> 0, 20 -> 1.
double PointerSpeedToUnit(int speed);
int PointerSpeedFromUnit(double unit);

} // namespace kovrant::platform
