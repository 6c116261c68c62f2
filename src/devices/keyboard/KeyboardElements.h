#pragma once

#include <array>
#include <string_view>

namespace kovrant::keyboard {

// Elements every keyboard skin of the family names. Header-only so the skin generator
// draws the same names.

// The second part of the Enter key: it reacts with "KEY_ENTER" and carries no entry.
inline constexpr std::string_view EnterKeyCompanion = "KEY_ENTER_EXT";

// The lock-state lamps of the lighting skins, in the order of the 0x18 report's LEDs.
inline constexpr std::array<std::string_view, 4> IndicatorElements{
    "STATE_LED_NUM_LOCK",
    "STATE_LED_CAPS_LOCK",
    "STATE_LED_SCROLL_LOCK",
    "STATE_LED_WIN_LOCK",
};

} // namespace kovrant::keyboard
