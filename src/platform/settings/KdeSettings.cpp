/*
 * Keeps KDE's pointer and keyboard settings in the kcminputrc and kdeglobals files of a
 * configuration folder. A second settings object, live, can apply a change to the running session
 * as well. Reads parse the files and fall back to KDE's defaults for keys a fresh account lacks.
 * Writes go to the file first and then to live. After a file change a broadcast callback is run,
 * by default a D-Bus signal that tells running programs to reread. Acceleration and speed are
 * supported only when live supports them.
 */
#include "KdeSettings.h"

#include "platform/storage/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <gio/gio.h>

#include <cmath>
#include <cstring>

namespace kovrant::platform {

namespace {

const QString kMouse = QStringLiteral("Mouse");
const QString kKde = QStringLiteral("KDE");
// Key names exactly as KDE stores them; they must not be respelled.
const QString kAccelSpeed = QStringLiteral("XLbInptPointerAcceleration");
const QString kAccelFlat = QStringLiteral("XLbInptAccelProfileFlat");
const QString kDoubleClick = QStringLiteral("DoubleClickInterval");
const QString kWheelLines = QStringLiteral("WheelScrollLines");
const QString kKeyboard = QStringLiteral("Keyboard");
const QString kRepeatDelay = QStringLiteral("RepeatDelay");
const QString kRepeatRate = QStringLiteral("RepeatRate");

// KDE's own defaults for keys a fresh account does not have yet.
constexpr int kDefaultDoubleClick = 400;
constexpr int kDefaultWheelLines = 3;
constexpr int kDefaultRepeatDelay = 600;
constexpr double kDefaultRepeatRate = 25.0;
// The rate is stored with six significant digits; closer than this it is the same rate
// (delays are whole milliseconds).
constexpr double kRateTolerance = 1e-3;

// Accepts true, yes and on in any case, or the text 1; anything else, an empty string included, is
// false.
bool ParseBool(const QString& text) {
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           text == QLatin1String("1") ||
           text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
}

// A missing key gives the fallback, while text that does not parse gives nullopt: absent gives 400
// for the double-click time, but "abc" gives nullopt.
std::optional<int> ParseInt(const std::optional<QString>& text, int fallback) {
    if (!text)
        return fallback;
    bool ok = false;
    const int value = text->toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Like ParseInt, and it also rejects infinite and NaN values.
std::optional<double> ParseDouble(const std::optional<QString>& text, double fallback) {
    if (!text)
        return fallback;
    bool ok = false;
    const double value = text->toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A missing or unreadable speed counts as 0.0.
double ReadUnit(const storage::IniFile& file) {
    const auto text = file.readString(kMouse, kAccelSpeed);
    bool ok = false;
    const double unit = text ? text->toDouble(&ok) : 0.0;
    return ok && std::isfinite(unit) ? unit : 0.0;
}

} // namespace

// A caller may pass its own broadcast; an empty one falls back to BroadcastChange.
KdeSettings::KdeSettings(QString configFolder, std::unique_ptr<SystemSettings> live,
                         Broadcast broadcast)
    : folder_(std::move(configFolder))
    , live_(std::move(live))
    , broadcast_(broadcast ? std::move(broadcast) : Broadcast(&KdeSettings::BroadcastChange)) {}

QString KdeSettings::InputFile() const {
    return folder_ + QStringLiteral("/kcminputrc");
}
QString KdeSettings::GlobalsFile() const {
    return folder_ + QStringLiteral("/kdeglobals");
}

// Double-click time and wheel lines live only in kdeglobals, so they are always supported;
// acceleration and speed need live.
bool KdeSettings::Supports(PointerSetting setting) const {
    switch (setting) {
    case PointerSetting::Acceleration:
    case PointerSetting::PointerSpeed:
        return live_ && live_->Supports(setting);
    case PointerSetting::DoubleClickTime:
    case PointerSetting::WheelLines:
        return true;
    case PointerSetting::WheelPageScroll:
        break;
    }
    return false;
}

std::optional<int> KdeSettings::Read(PointerSetting setting) {
    switch (setting) {
    case PointerSetting::Acceleration:
        // An empty default makes a missing key parse as false, so an account without the key reads
        // as accelerated (1).
        return ParseBool(storage::IniFile(InputFile()).readString(kMouse, kAccelFlat, {})) ? 0 : 1;
    case PointerSetting::PointerSpeed:
        return PointerSpeedFromUnit(ReadUnit(storage::IniFile(InputFile())));
    case PointerSetting::DoubleClickTime:
        return ParseInt(storage::IniFile(GlobalsFile()).readString(kKde, kDoubleClick),
                        kDefaultDoubleClick);
    case PointerSetting::WheelLines:
        return ParseInt(storage::IniFile(GlobalsFile()).readString(kKde, kWheelLines),
                        kDefaultWheelLines);
    case PointerSetting::WheelPageScroll:
        break;
    }
    return std::nullopt;
}

SystemSettings::Update KdeSettings::WriteFile(PointerSetting setting, int value) {
    // Zero or negative wheel lines are refused.
    if (!Supports(setting) || (setting == PointerSetting::WheelLines && value < 1))
        return Update::Failed;
    // A fresh account may not have the folder yet.
    if (!QDir().mkpath(folder_))
        return Update::Failed;
    bool written = false;
    switch (setting) {
    case PointerSetting::Acceleration: {
        storage::IniFile file(InputFile());
        const bool flat = ParseBool(file.readString(kMouse, kAccelFlat, {}));
        if (flat == (value == 0))
            return Update::Unchanged;
        written = file.writeString(kMouse, kAccelFlat,
                                   value == 0 ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    }
    case PointerSetting::PointerSpeed: {
        storage::IniFile file(InputFile());
        const double target = PointerSpeedToUnit(value);
        // A missing key is written even when the target equals the 0.0 that ReadUnit would answer,
        // so the file ends up holding the value.
        if (file.readString(kMouse, kAccelSpeed) && std::abs(ReadUnit(file) - target) < 1e-6)
            return Update::Unchanged;
        // Six significant digits, the same precision kRateTolerance allows for.
        written = file.writeString(kMouse, kAccelSpeed, QString::number(target, 'g', 6));
        break;
    }
    case PointerSetting::DoubleClickTime:
    case PointerSetting::WheelLines: {
        storage::IniFile file(GlobalsFile());
        const QString& key =
            setting == PointerSetting::DoubleClickTime ? kDoubleClick : kWheelLines;
        const auto current = file.readString(kKde, key);
        // An unparsable current value gives nullopt, which never equals value, so the key is
        // rewritten.
        if (current && ParseInt(current, 0) == value)
            return Update::Unchanged;
        written = file.writeInt(kKde, key, value);
        break;
    }
    case PointerSetting::WheelPageScroll:
        break;
    }
    if (!written)
        return Update::Failed;
    // Only a real file change is broadcast; Unchanged and Failed return earlier.
    broadcast_(Change::Mouse);
    return Update::Written;
}

std::optional<int> KdeSettings::Read(KeyboardSetting setting) {
    // Keyboard values all come from kcminputrc; the delay is in milliseconds and the rate in
    // repeats per second.
    const storage::IniFile file(InputFile());
    if (setting == KeyboardSetting::RepeatDelay) {
        const auto ms = ParseInt(file.readString(kKeyboard, kRepeatDelay), kDefaultRepeatDelay);
        return ms ? std::optional<int>(RepeatDelayCode(*ms)) : std::nullopt;
    }
    const auto rate = ParseDouble(file.readString(kKeyboard, kRepeatRate), kDefaultRepeatRate);
    return rate ? std::optional<int>(RepeatRateCode(*rate)) : std::nullopt;
}

SystemSettings::Update KdeSettings::WriteFile(KeyboardSetting setting, int code) {
    const bool delay = setting == KeyboardSetting::RepeatDelay;
    // The delay is turned into milliseconds, so one comparison and one tolerance serve both keys.
    std::optional<double> target = RepeatRatePerSecond(code);
    if (delay) {
        const auto ms = RepeatDelayMs(code);
        target = ms ? std::optional<double>(*ms) : std::nullopt;
    }
    if (!target || !QDir().mkpath(folder_))
        return Update::Failed;
    storage::IniFile file(InputFile());
    const QString& key = delay ? kRepeatDelay : kRepeatRate;
    const auto current = file.readString(kKeyboard, key);
    const auto currentValue = current ? ParseDouble(current, 0) : std::nullopt;
    // Delays are whole milliseconds, so for them the tolerance means an exact match.
    if (currentValue && std::abs(*currentValue - *target) < kRateTolerance)
        return Update::Unchanged;
    const bool written = delay ? file.writeInt(kKeyboard, key, int(*target))
                               : file.writeString(kKeyboard, key, QString::number(*target, 'g', 6));
    if (!written)
        return Update::Failed;
    broadcast_(Change::Keyboard);
    return Update::Written;
}

template <class Setting>
SystemSettings::Update KdeSettings::WriteWithLive(Setting setting, int value) {
    // The file is written first. A file that fails stops the write, and live is not touched.
    const Update file = WriteFile(setting, value);
    if (file == Update::Failed || !live_ || !live_->Supports(setting))
        return file;
    // The file may already hold the value while the server does not (another program
    // changed the pointer since the session started).
    const Update now = live_->Write(setting, value);
    if (now == Update::Failed)
        return Update::Failed;
    // The file answering Unchanged while live answers Written gives Written, since the running
    // session did change.
    return file == Update::Written || now == Update::Written ? Update::Written : Update::Unchanged;
}

SystemSettings::Update KdeSettings::Write(PointerSetting setting, int value) {
    return WriteWithLive(setting, value);
}

SystemSettings::Update KdeSettings::Write(KeyboardSetting setting, int code) {
    return WriteWithLive(setting, code);
}

// Sends the change on the session bus so that running programs reread the files. Without a bus it
// returns silently.
void KdeSettings::BroadcastChange(Change change) {
    // Without a known bus GIO would try to start one through X11; nobody would listen.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // Goes on only when a bus address is set or a bus socket exists in the runtime folder.
    if (address.isEmpty() &&
        (runtime.isEmpty() || !QFileInfo::exists(QString::fromLocal8Bit(runtime) + "/bus")))
        return;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return; // no session bus: programs read the files when they start
    }
    if (change == Change::Mouse) {
        // KGlobalSettings::ChangeType SettingsChanged = 3, SettingsCategory SETTINGS_MOUSE = 0.
        g_dbus_connection_emit_signal(bus, nullptr, "/KGlobalSettings", "org.kde.KGlobalSettings",
                                      "notifyChange", g_variant_new("(ii)", 3, 0), nullptr);
    } else {
        // What KConfig sends for a notifying write: the changed keys by group, as bytes.
        GVariantBuilder keys;
        // Both repeat keys are named whichever one changed, each as bytes without a terminating
        // zero.
        g_variant_builder_init(&keys, G_VARIANT_TYPE("aay"));
        for (const char* key : {"RepeatDelay", "RepeatRate"})
            g_variant_builder_add_value(
                &keys, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, key, std::strlen(key), 1));
        GVariantBuilder groups;
        g_variant_builder_init(&groups, G_VARIANT_TYPE("a{saay}"));
        g_variant_builder_add(&groups, "{saay}", "Keyboard", &keys);
        g_dbus_connection_emit_signal(bus, nullptr, "/kcminputrc", "org.kde.kconfig.notify",
                                      "ConfigChanged", g_variant_new("(a{saay})", &groups),
                                      nullptr);
    }
    // Flushes before the connection is released, so the signal has left the process.
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
}

} // namespace kovrant::platform
