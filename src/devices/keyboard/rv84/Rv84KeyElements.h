#pragma once

#include "devices/keyboard/rv62/Rv62KeyElements.h"

#include <array>
#include <string_view>

namespace kovrant::keyboard {

// The key elements of the RV84 family's button and lighting skins, in the order of the
// keyboards' key-code (0x11) and key-slot (0x1A) tables: the macro column first, then the
// RV62's keys up to Mute, then the media, lighting and logo keys. Header-only so the skin
// generator draws the same list.
namespace rv84 {
// The RV62's keys from "KEY_ESC" to "KEY_MUTE" keep their order in the middle.
inline constexpr size_t Rv62KeysUpToMute = 110;
inline constexpr std::array<std::string_view, 5> MacroKeys{"KEY_M1", "KEY_M2", "KEY_M3", "KEY_M4",
                                                           "KEY_M5"};
inline constexpr std::array<std::string_view, 13> FamilyKeys{
    "KEY_LIGHT_MODE",     "KEY_PREV_TRACK", "KEY_PLAY_PAUSE", "KEY_NEXT_TRACK", "KEY_STOP",
    "KEY_LIGHT_MODE_CHG", "KEY_LED_ON",     "KEY_WEB_HOME",   "KEY_DPAD_CHG",   "KEY_MEDIA",
    "KEY_LED_LOGO1",      "KEY_LED_LOGO2",  "KEY_K56"};

constexpr auto keyElements() {
    std::array<std::string_view, MacroKeys.size() + Rv62KeysUpToMute + FamilyKeys.size()> all{};
    size_t at = 0;
    for (std::string_view key : MacroKeys)
        all[at++] = key;
    for (size_t k = 0; k < Rv62KeysUpToMute; ++k)
        all[at++] = Rv62KeyElements[k];
    for (std::string_view key : FamilyKeys)
        all[at++] = key;
    return all;
}
} // namespace rv84

inline constexpr auto Rv84KeyElements = rv84::keyElements();
static_assert(Rv84KeyElements.size() == 128 && Rv84KeyElements[114] == "KEY_MUTE");

// Elements of the lighting skins that are never shown; all of them are key elements.
inline constexpr std::array<std::string_view, 15> Rv84HiddenLightingElements{
    "KEY_WEB_HOME",
    "KEY_DPAD_CHG",
    "KEY_MEDIA",
    "KEY_LED_LOGO1",
    "KEY_LED_LOGO2",
    "KEY_LED_ON",
    "KEY_LIGHT_MODE_CHG",
    "KEY_WIN_LOCK",
    "KEY_MUTE",
    "KEY_LIGHT_MODE",
    "KEY_M1",
    "KEY_M2",
    "KEY_M3",
    "KEY_M4",
    "KEY_M5",
};

} // namespace kovrant::keyboard
