#pragma once

#include <QString>

#include <array>
#include <optional>

namespace kovrant {

// One [BUTTONPOS] value: "name,option-text x,y,w,h[,a[,b[,c,d]]]". The option text runs
// from the first comma to the first decimal digit and may be empty, so "Btn,12,34,50,20"
// and "Btn, 12,34,50,20" both give a button. Numbers after the first may carry a sign;
// the first cannot (its '-' belongs to the option text). Reading stops at the first
// number that is not there; those keep their defaults.
struct ButtonPosLine {
    static constexpr int NoSlant = -32768;
    static constexpr int NoSubRect = -1;
    // Numbers are limited far inside int so that rectangle arithmetic cannot overflow.
    static constexpr int NumberLimit = 1 << 24;

    QString name;
    QString option;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int a = NoSlant;
    int b = NoSlant;
    int c = NoSubRect;
    int d = NoSubRect;

    // nullopt when the line names nothing (empty name or no comma).
    static std::optional<ButtonPosLine> parse(const QString& value);

    bool oneShot() const { return option.contains(QLatin1String("ONCE,")); }
    bool slanted() const { return a != NoSlant && c == NoSubRect && d == NoSubRect; }
    bool hasSubRect() const { return c != NoSubRect || d != NoSubRect; }
};

} // namespace kovrant
