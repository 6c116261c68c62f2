#pragma once

// What the RV31 page files share: element names, language rows and colours of the
// pages, and reading numbered element names.

#include "Rv31ProfileRecord.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kovrant::rv31pages {

using rv31::DpiLevelCount;

inline constexpr uint32_t White = 0xFFFFFF;

// Effect names in effect order (static, breathing, blink, flashing, DPI colour).
inline constexpr int EffectRows[] = {101, 102, 105, 103, 107};

inline const QStringList Tabs = {"Tab Dpi", "Tab Report Rate", "Tab Double Click",
                                 "Tab Point Speed", "Tab Scroll Speed"};
inline const QStringList Rates = {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"};
inline const QStringList Handedness = {"Switch Direction RightHand", "Switch Direction LeftHand"};
inline const QStringList LedModes = {"Led Single Mode", "Led RGB Mode"};
inline const QStringList Marquee = {"Marquee Up", "Marquee Down"};

inline QString numbered(const char* prefix, int n, const char* suffix = "") {
    return QLatin1String(prefix) + QString::number(n) + QLatin1String(suffix);
}

// The number after prefix in name (1-based), or 0 when name is not prefix + number.
inline int numberAfter(const QString& name, const char* prefix, const char* suffix = "") {
    const QLatin1String p(prefix);
    const QLatin1String s(suffix);
    if (!name.startsWith(p) || !name.endsWith(s) || name.size() <= p.size() + s.size())
        return 0;
    bool ok = false;
    const int n = name.mid(p.size(), name.size() - p.size() - s.size()).toInt(&ok);
    return ok ? n : 0;
}

} // namespace kovrant::rv31pages
