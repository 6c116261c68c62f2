/*
 * Reads and writes GNOME's pointer and keyboard settings through GSettings. On construction Impl
 * opens the mouse, interface and keyboard schemas when they are installed and binds each setting
 * to the schema that has its key, so a missing schema or key simply leaves that setting
 * unsupported. Pointer values are converted between this program's scale and GNOME's units, and
 * keyboard codes to and from milliseconds. Each write compares against the current value first,
 * answering Unchanged without touching dconf, and syncs only after a real change.
 */
#include "GnomeSettings.h"

#include <gio/gio.h>

#include <cmath>

namespace kovrant::platform {

namespace {

constexpr const char* kMouseSchema = "org.gnome.desktop.peripherals.mouse";
constexpr const char* kInterfaceSchema = "org.gnome.desktop.interface";
constexpr const char* kKeyboardSchema = "org.gnome.desktop.peripherals.keyboard";

// GDesktopPointerAccelProfile
constexpr int kProfileFlat = 1;
constexpr int kProfileAdaptive = 2;

// A setting's location: the GSettings object that holds the key and the key's name. It is false
// when the key was not found.
struct Key {
    GSettings* settings = nullptr;
    const char* name = nullptr;
    explicit operator bool() const { return settings != nullptr; }
};

} // namespace

struct GnomeSettings::Impl {
    GSettings* mouse = nullptr;
    GSettings* interface = nullptr;
    GSettings* keyboard = nullptr;
    Key speed;
    Key accelProfile;
    Key doubleClick;
    Key repeatDelay;    // ms, unsigned
    Key repeatInterval; // ms between repeats, unsigned

    // Answers null when there is no schema source or the schema is not installed. Otherwise it
    // hands the schema reference to the caller, who must drop it.
    static GSettings* Open(const char* id, GSettingsSchema** schemaOut) {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        if (!source)
            return nullptr;
        // TRUE makes the lookup search parent schema sources as well.
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
        if (!schema)
            return nullptr;
        *schemaOut = schema;
        return g_settings_new_full(schema, nullptr, nullptr);
    }

    Impl() {
        GSettingsSchema* mouseSchema = nullptr;
        GSettingsSchema* interfaceSchema = nullptr;
        GSettingsSchema* keyboardSchema = nullptr;
        mouse = Open(kMouseSchema, &mouseSchema);
        interface = Open(kInterfaceSchema, &interfaceSchema);
        keyboard = Open(kKeyboardSchema, &keyboardSchema);
        // The mouse schema is asked before the interface schema, so a key present in both is bound
        // to the mouse one.
        auto find = [&](const char* name) {
            if (mouse && g_settings_schema_has_key(mouseSchema, name))
                return Key{mouse, name};
            if (interface && g_settings_schema_has_key(interfaceSchema, name))
                return Key{interface, name};
            return Key{};
        };
        speed = find("speed");
        accelProfile = find("accel-profile");
        doubleClick = find("double-click");
        // Repeat keys are looked for only in the keyboard schema.
        auto keyboardKey = [&](const char* name) {
            return keyboard && g_settings_schema_has_key(keyboardSchema, name) ? Key{keyboard, name}
                                                                               : Key{};
        };
        repeatDelay = keyboardKey("delay");
        repeatInterval = keyboardKey("repeat-interval");
        // The lookups are done, so the schema references handed out by Open are dropped here.
        for (GSettingsSchema* schema : {mouseSchema, interfaceSchema, keyboardSchema})
            if (schema)
                g_settings_schema_unref(schema);
    }
    ~Impl() {
        for (GSettings* settings : {mouse, interface, keyboard})
            if (settings)
                g_object_unref(settings);
    }

    // The wheel settings get an empty Key, which leaves them unsupported.
    Key KeyOf(PointerSetting setting) const {
        switch (setting) {
        case PointerSetting::Acceleration:
            return accelProfile;
        case PointerSetting::PointerSpeed:
            return speed;
        case PointerSetting::DoubleClickTime:
            return doubleClick;
        case PointerSetting::WheelLines:
        case PointerSetting::WheelPageScroll:
            break;
        }
        return {};
    }

    // Any keyboard setting other than the delay maps to the repeat interval.
    Key KeyOf(KeyboardSetting setting) const {
        return setting == KeyboardSetting::RepeatDelay ? repeatDelay : repeatInterval;
    }
};

GnomeSettings::GnomeSettings()
    : impl_(std::make_unique<Impl>()) {}

GnomeSettings::~GnomeSettings() = default;

// Only the mouse schema decides availability; the interface and keyboard schemas may still be
// missing.
bool GnomeSettings::Available() const {
    return impl_->mouse != nullptr;
}

bool GnomeSettings::Supports(PointerSetting setting) const {
    return bool(impl_->KeyOf(setting));
}

std::optional<int> GnomeSettings::Read(PointerSetting setting) {
    const Key key = impl_->KeyOf(setting);
    if (!key)
        return std::nullopt;
    switch (setting) {
    // Any profile other than flat, the default profile included, reads as accelerated (1).
    case PointerSetting::Acceleration:
        // "default" leaves a mouse on libinput's adaptive profile.
        return g_settings_get_enum(key.settings, key.name) != kProfileFlat ? 1 : 0;
    case PointerSetting::PointerSpeed:
        return PointerSpeedFromUnit(g_settings_get_double(key.settings, key.name));
    case PointerSetting::DoubleClickTime:
        return g_settings_get_int(key.settings, key.name);
    default:
        return std::nullopt;
    }
}

SystemSettings::Update GnomeSettings::Write(PointerSetting setting, int value) {
    const Key key = impl_->KeyOf(setting);
    if (!key)
        return Update::Failed;
    bool written = false;
    switch (setting) {
    case PointerSetting::Acceleration: {
        // Compares only on or off, so a profile on default with a nonzero value answers Unchanged
        // and is not rewritten to adaptive.
        const int current = g_settings_get_enum(key.settings, key.name);
        const bool accelerated = current != kProfileFlat;
        if (accelerated == (value != 0))
            return Update::Unchanged;
        written = g_settings_set_enum(key.settings, key.name,
                                      value != 0 ? kProfileAdaptive : kProfileFlat);
        break;
    }
    case PointerSetting::PointerSpeed: {
        const double target = PointerSpeedToUnit(value);
        // Differences below 1e-6 count as equal, so a rounding error in the unit conversion does
        // not cause a rewrite.
        if (std::abs(g_settings_get_double(key.settings, key.name) - target) < 1e-6)
            return Update::Unchanged;
        written = g_settings_set_double(key.settings, key.name, target);
        break;
    }
    case PointerSetting::DoubleClickTime:
        if (g_settings_get_int(key.settings, key.name) == value)
            return Update::Unchanged;
        written = g_settings_set_int(key.settings, key.name, value);
        break;
    default:
        return Update::Failed;
    }
    // g_settings_set_* answers false when the key cannot be written.
    if (!written)
        return Update::Failed; // the key is locked down by the administrator
    // Pushes the change to dconf before returning.
    g_settings_sync();
    return Update::Written;
}

bool GnomeSettings::Supports(KeyboardSetting setting) const {
    return bool(impl_->KeyOf(setting));
}

std::optional<int> GnomeSettings::Read(KeyboardSetting setting) {
    const Key key = impl_->KeyOf(setting);
    if (!key)
        return std::nullopt;
    // GNOME stores milliseconds; the interval is turned into a rate code, so the delay and the
    // rate come back in the same code form that Write takes.
    const int ms = int(g_settings_get_uint(key.settings, key.name));
    return setting == KeyboardSetting::RepeatDelay ? RepeatDelayCode(ms)
                                                   : RepeatRateCodeOfInterval(ms);
}

SystemSettings::Update GnomeSettings::Write(KeyboardSetting setting, int code) {
    const Key key = impl_->KeyOf(setting);
    const auto ms =
        setting == KeyboardSetting::RepeatDelay ? RepeatDelayMs(code) : RepeatIntervalMs(code);
    if (!key || !ms)
        return Update::Failed;
    // The comparison is in milliseconds, after the code has been converted.
    if (g_settings_get_uint(key.settings, key.name) == unsigned(*ms))
        return Update::Unchanged;
    if (!g_settings_set_uint(key.settings, key.name, unsigned(*ms)))
        return Update::Failed; // locked down by the administrator
    g_settings_sync();
    return Update::Written;
}

} // namespace kovrant::platform
