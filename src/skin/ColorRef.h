#pragma once

#include <QColor>

#include <cstdint>

namespace kovrant {

// Colours of the skins and of the device records are 0x00BBGGRR: red in the low byte.
// Every conversion goes through here; QColor(QRgb) would read the bytes the other way.
constexpr uint32_t colorRef(int red, int green, int blue) {
    return uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
}
constexpr int colorRefRed(uint32_t c) {
    return int(c & 0xFF);
}
constexpr int colorRefGreen(uint32_t c) {
    return int(c >> 8 & 0xFF);
}
constexpr int colorRefBlue(uint32_t c) {
    return int(c >> 16 & 0xFF);
}
inline QColor toQColor(uint32_t c) {
    return QColor(colorRefRed(c), colorRefGreen(c), colorRefBlue(c));
}

} // namespace kovrant
