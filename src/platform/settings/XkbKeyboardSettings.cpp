/*
 * Reads and writes the core keyboard's auto-repeat delay and interval through XKB, and reads the
 * on/off state of the named lock indicators. Impl opens one connection and keeps it only when the
 * server answers the XKB query; otherwise display is null, so Supports answers false, Read answers
 * nothing and Write fails. Repeat values are in milliseconds on the server and become setting
 * codes through RepeatDelayCode, RepeatRateCodeOfInterval, RepeatDelayMs and RepeatIntervalMs.
 * Write reads both repeat values first and sends both back, because XkbSetAutoRepeatRate sets them
 * together.
 */
#include "XkbKeyboardSettings.h"

#include "X11ErrorTrap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace kovrant::platform {

namespace {

// Gives the indicator name that is looked up as an atom for each lock key.
const char* IndicatorName(LockKey key) {
    switch (key) {
    case LockKey::NumLock:
        return "Num Lock";
    case LockKey::CapsLock:
        return "Caps Lock";
    case LockKey::ScrollLock:
        return "Scroll Lock";
    }
    return "";
}

// Milliseconds before the first repeat and between repeats, as XkbGetAutoRepeatRate reports them.
struct Repeat {
    unsigned delay = 0;
    unsigned interval = 0;
};

} // namespace

struct XkbKeyboardSettings::Impl {
    Display* display = nullptr;

    explicit Impl(const QString& name) {
        const QByteArray local = name.toLocal8Bit();
        display = XOpenDisplay(name.isEmpty() ? nullptr : local.constData());
        if (!display)
            return;
        // The client's XKB version goes in and the server's comes back.
        int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) {
            // A server without XKB is treated as unreachable, so Connected reports false.
            XCloseDisplay(display);
            display = nullptr;
        }
    }
    ~Impl() {
        if (display)
            XCloseDisplay(display);
    }

    std::optional<Repeat> CurrentRepeat() const {
        Repeat repeat;
        if (!display ||
            !XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &repeat.delay, &repeat.interval))
            return std::nullopt;
        return repeat;
    }

    // The indicator's state, or nothing when the keyboard has no indicator of that name.
    std::optional<bool> Indicator(LockKey key) const {
        if (!display)
            return std::nullopt;
        // With only_if_exists set, an atom that does not exist means no keyboard can have an
        // indicator of that name.
        const Atom name = XInternAtom(display, IndicatorName(key), True);
        if (name == None)
            return std::nullopt;
        Bool on = False;
        // Fails when the core keyboard has no indicator with this name.
        if (!XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr))
            return std::nullopt;
        return on != False;
    }
};

XkbKeyboardSettings::XkbKeyboardSettings(const QString& displayName)
    : impl_(std::make_unique<Impl>(displayName)) {}

XkbKeyboardSettings::~XkbKeyboardSettings() = default;

bool XkbKeyboardSettings::Connected() const {
    return impl_->display != nullptr;
}

bool XkbKeyboardSettings::Supports(KeyboardSetting) const {
    return Connected();
}

std::optional<int> XkbKeyboardSettings::Read(KeyboardSetting setting) {
    const auto repeat = impl_->CurrentRepeat();
    if (!repeat)
        return std::nullopt;
    // Any setting other than RepeatDelay is read as the repeat rate, converted from the interval.
    return setting == KeyboardSetting::RepeatDelay
               ? RepeatDelayCode(int(repeat->delay))
               : RepeatRateCodeOfInterval(int(repeat->interval));
}

SystemSettings::Update XkbKeyboardSettings::Write(KeyboardSetting setting, int code) {
    // target is empty when the code has no millisecond value.
    const auto target =
        setting == KeyboardSetting::RepeatDelay ? RepeatDelayMs(code) : RepeatIntervalMs(code);
    auto repeat = impl_->CurrentRepeat();
    if (!target || !repeat)
        return Update::Failed;
    // A reference into the copy, so only the chosen field changes: writing a delay of 500 with an
    // interval of 30 sends (500, 30).
    unsigned& value = setting == KeyboardSetting::RepeatDelay ? repeat->delay : repeat->interval;
    // Equal values return without sending a request to the server.
    if (value == unsigned(*target))
        return Update::Unchanged;
    value = unsigned(*target);
    X11ErrorTrap trap(impl_->display);
    if (!XkbSetAutoRepeatRate(impl_->display, XkbUseCoreKbd, repeat->delay, repeat->interval) ||
        trap.Failed())
        return Update::Failed;
    return Update::Written;
}

// True only when the indicator exists at this moment.
bool XkbKeyboardSettings::Supports(LockKey key) const {
    return impl_->Indicator(key).has_value();
}

std::optional<bool> XkbKeyboardSettings::Read(LockKey key) {
    return impl_->Indicator(key);
}

} // namespace kovrant::platform
