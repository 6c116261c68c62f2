#pragma once

#include <algorithm>
#include <cstdint>

namespace kovrant::macro {

// One 16-bit step of a button function. Bits 15-14 give the kind; press and release
// carry the class of their code in bits 13-12 and the code in bits 11-0; a delay keeps
// its milliseconds in bits 13-0.
using ActionItem = uint16_t;

enum class ItemKind : uint8_t { Press = 0, Release = 1, Unused = 2, Delay = 3 };
enum class ItemClass : uint8_t { Keyboard = 0, Consumer = 1, Mouse = 2, DeviceFunction = 3 };

// Keyboard codes above the HID usages: the modifiers of preset and edited shortcuts.
inline constexpr uint16_t CodeCtrl = 0x100;
inline constexpr uint16_t CodeShift = 0x200;
inline constexpr uint16_t CodeAlt = 0x400;
inline constexpr uint16_t CodeWin = 0x800;

// Mouse codes: a button mask in the low byte, a signed wheel step in bits 11-8.
inline constexpr uint16_t MouseLeft = 0x01;
inline constexpr uint16_t MouseRight = 0x02;
inline constexpr uint16_t MouseMiddle = 0x04;
inline constexpr uint16_t MouseBackward = 0x08;
inline constexpr uint16_t MouseForward = 0x10;
inline constexpr uint16_t MouseTiltRight = 0x40;
inline constexpr uint16_t MouseTiltLeft = 0x80;
inline constexpr uint16_t MouseWheelUp = 0x100;
inline constexpr uint16_t MouseWheelDown = 0xF00;

inline constexpr uint16_t MaxDelayMs = 0x3FFF;

constexpr ActionItem pressItem(ItemClass itemClass, uint16_t code) {
    return ActionItem(uint16_t(itemClass) << 12 | (code & 0xFFF));
}
constexpr ActionItem releaseItem(ItemClass itemClass, uint16_t code) {
    return ActionItem(0x4000 | pressItem(itemClass, code));
}
constexpr ActionItem keyPress(uint16_t code) {
    return pressItem(ItemClass::Keyboard, code);
}
constexpr ActionItem keyRelease(uint16_t code) {
    return releaseItem(ItemClass::Keyboard, code);
}
constexpr ActionItem consumerPress(uint16_t usage) {
    return pressItem(ItemClass::Consumer, usage);
}
constexpr ActionItem consumerRelease(uint16_t usage) {
    return releaseItem(ItemClass::Consumer, usage);
}
constexpr ActionItem mousePress(uint16_t code) {
    return pressItem(ItemClass::Mouse, code);
}
constexpr ActionItem mouseRelease(uint16_t code) {
    return releaseItem(ItemClass::Mouse, code);
}
constexpr ActionItem deviceFunction(uint16_t number) {
    return pressItem(ItemClass::DeviceFunction, number);
}
// Longer waits than a delay item can hold are cut to its maximum rather than wrapped.
constexpr ActionItem delayItem(int milliseconds) {
    return ActionItem(0xC000 | std::clamp(milliseconds, 0, int(MaxDelayMs)));
}

// The release that ends the given press item, whatever class it is of.
constexpr ActionItem releaseOf(ActionItem press) {
    return ActionItem((press & 0x3FFF) | 0x4000);
}

constexpr ItemKind itemKind(ActionItem item) {
    return ItemKind(item >> 14);
}
constexpr ItemClass itemClass(ActionItem item) {
    return ItemClass((item >> 12) & 0x3);
}
constexpr uint16_t itemCode(ActionItem item) {
    return item & 0xFFF;
}
constexpr int delayMs(ActionItem item) {
    return item & MaxDelayMs;
}

constexpr bool isDelay(ActionItem item) {
    return itemKind(item) == ItemKind::Delay;
}
constexpr bool isDeviceFunction(ActionItem item) {
    return itemKind(item) == ItemKind::Press && itemClass(item) == ItemClass::DeviceFunction;
}

} // namespace kovrant::macro
