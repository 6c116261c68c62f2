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

bool PointerApplyReport::AnyFailed() const {
    return acceleration == ApplyOutcome::Failed || speed == ApplyOutcome::Failed ||
           doubleClick == ApplyOutcome::Failed || wheel == ApplyOutcome::Failed;
}

namespace {

ApplyOutcome Put(SystemSettings& settings, PointerSetting support, PointerSetting setting,
                 int value) {
    if (!settings.Supports(support))
        return ApplyOutcome::Unsupported;
    switch (settings.Write(setting, value)) {
    case SystemSettings::Update::Written:
        return ApplyOutcome::Written;
    case SystemSettings::Update::Unchanged:
        return ApplyOutcome::Unchanged;
    case SystemSettings::Update::Failed:
        break;
    }
    return ApplyOutcome::Failed;
}

} // namespace

PointerApplyReport ApplyPointerSettings(SystemSettings& settings, const PointerProfile& profile) {
    PointerApplyReport report;
    report.acceleration = Put(settings, PointerSetting::Acceleration, PointerSetting::Acceleration,
                              profile.precision != 0 ? 1 : 0);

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

ChainedSystemSettings::ChainedSystemSettings(std::vector<std::unique_ptr<SystemSettings>> chain)
    : chain_(std::move(chain)) {}

QString ChainedSystemSettings::Name() const {
    QStringList names;
    for (const auto& member : chain_)
        names << member->Name();
    return names.join(QStringLiteral(" + "));
}

SystemSettings* ChainedSystemSettings::TargetOf(PointerSetting setting) const {
    for (const auto& member : chain_)
        if (member->Supports(setting))
            return member.get();
    return nullptr;
}

bool ChainedSystemSettings::Supports(PointerSetting setting) const {
    return TargetOf(setting) != nullptr;
}

std::optional<int> ChainedSystemSettings::Read(PointerSetting setting) {
    SystemSettings* target = TargetOf(setting);
    return target ? target->Read(setting) : std::nullopt;
}

SystemSettings::Update ChainedSystemSettings::Write(PointerSetting setting, int value) {
    // One page per notch is a wheel-lines value, but whoever takes page scrolling takes it.
    const PointerSetting support =
        setting == PointerSetting::WheelLines && value == kWheelPageScroll
            ? PointerSetting::WheelPageScroll
            : setting;
    SystemSettings* target = TargetOf(support);
    return target ? target->Write(setting, value) : Update::Failed;
}

SessionInfo SessionInfo::FromEnvironment() {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    SessionInfo info;
    info.currentDesktop = env.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    info.sessionType = env.value(QStringLiteral("XDG_SESSION_TYPE"));
    info.waylandDisplay = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    info.x11Display = !env.value(QStringLiteral("DISPLAY")).isEmpty();
    info.configFolder = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (info.configFolder.isEmpty())
        info.configFolder = QDir::homePath() + QStringLiteral("/.config");
    return info;
}

namespace {

bool DesktopListed(const QString& desktops, std::initializer_list<const char*> names) {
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
    return waylandDisplay ||
           sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

double PointerSpeedToUnit(int speed) {
    speed = std::clamp(speed, kPointerSpeedMin, kPointerSpeedMax);
    const int offset = speed - kPointerSpeedNeutral;
    return offset >= 0 ? offset / double(kPointerSpeedMax - kPointerSpeedNeutral)
                       : offset / double(kPointerSpeedNeutral - kPointerSpeedMin);
}

int PointerSpeedFromUnit(double unit) {
    if (!std::isfinite(unit))
        return kPointerSpeedNeutral;
    unit = std::clamp(unit, -1.0, 1.0);
    const double span = unit >= 0 ? kPointerSpeedMax - kPointerSpeedNeutral
                                  : kPointerSpeedNeutral - kPointerSpeedMin;
    return kPointerSpeedNeutral + int(std::lround(unit * span));
}

} // namespace kovrant::platform
