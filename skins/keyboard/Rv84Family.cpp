// The RV84 family: three models of one body, the macro keys in a column left of the
// typing block, media, light and launch keys over it, two logo LEDs beside the mark, all
// in a case with a light bar along its front.

#include "KeyboardFamily.h"
#include "devices/keyboard/rv84/Rv84KeyElements.h"

namespace kovrant::skins {

namespace {

constexpr qreal kBlockLeft = 1.25;
constexpr qreal kBlockTop = 1.25;
constexpr qreal kNavigation = kBlockLeft + 15.25;
constexpr qreal kKeypad = kBlockLeft + 18.5;
// The macro column's first key lies beside the number row.
constexpr qreal kMacroTop = kBlockTop + 1.25;

constexpr KeyPlace kOwnKeys[] = {
    {"KEY_M1", {0, kMacroTop}},
    {"KEY_M2", {0, kMacroTop + 1}},
    {"KEY_M3", {0, kMacroTop + 2}},
    {"KEY_M4", {0, kMacroTop + 3}},
    {"KEY_M5", {0, kMacroTop + 4}},
    // Over the macro column and Esc the lock keys and the WASD switch, over F1 to F3 the
    // light keys.
    {"KEY_WIN_LOCK", {0, 0}},
    {"KEY_KEY_LOCK", {1, 0}},
    {"KEY_DPAD_CHG", {2, 0}},
    {"KEY_LIGHT_MODE", {kBlockLeft + 2, 0}},
    {"KEY_LIGHT_MODE_CHG", {kBlockLeft + 3, 0}},
    {"KEY_LED_ON", {kBlockLeft + 4, 0}},
    // Over the navigation block the launch keys and Mute, over the keypad the media keys.
    {"KEY_WEB_HOME", {kNavigation, 0}},
    {"KEY_MEDIA", {kNavigation + 1, 0}},
    {"KEY_MUTE", {kNavigation + 2, 0}},
    {"KEY_STOP", {kKeypad, 0}},
    {"KEY_PREV_TRACK", {kKeypad + 1, 0}},
    {"KEY_PLAY_PAUSE", {kKeypad + 2, 0}},
    {"KEY_NEXT_TRACK", {kKeypad + 3, 0}},
    // No key for the lower half of a split plus: whole on every form.
    {"KEY_NADD", {kKeypad + 3, kBlockTop + 2.25, 1, 2}},
};

// The mark in the middle of the extra row, a logo LED either side of it.
constexpr UnitRect kMark{10.375, 0, 2, 1};
constexpr KeyPlace kLeds[] = {
    {"KEY_LED_LOGO1", {7.25, 0, 3, 1}},
    {"KEY_LED_LOGO2", {12.5, 0, 3, 1}},
};

const KeyboardBody kBody{
    .ownKeys = kOwnKeys,
    .blockX = kBlockLeft,
    .blockY = kBlockTop,
    .size = {kKeypad + 4, kBlockTop + 6.25},
    // Over the keypad, in the function row.
    .lampCells = {{{kKeypad, kBlockTop},
                   {kKeypad + 1, kBlockTop},
                   {kKeypad + 2, kBlockTop},
                   {kKeypad + 3, kBlockTop}}},
    .leds = kLeds,
    .mark = kMark,
    .keyboardCase = {.left = 0.3, .top = 0.2, .right = 0.3, .bottom = 0.55, .lightBar = true},
};

// The forms of the layouts the RV62 has too are the RV62's; the French, Italian and
// Spanish keyboards are ISO.
constexpr KeyboardLayout kRv84Layouts[] = {
    {"RV84", 0, "US", KeyboardForm::Ansi, LegendSet::Us},
    {"RV84", 1, "RUSSIA", KeyboardForm::Ansi, LegendSet::Russia},
    {"RV84", 2, "UK", KeyboardForm::Iso, LegendSet::Uk},
    {"RV84", 3, "BR", KeyboardForm::Abnt2, LegendSet::Brazil},
};
constexpr KeyboardLayout kRv84v1Layouts[] = {
    {"RV84-1", 0, "US_INT", KeyboardForm::Ansi, LegendSet::UsInternational},
    {"RV84-1", 1, "TURKEY", KeyboardForm::Iso, LegendSet::Turkey},
    {"RV84-1", 2, "GERMAN", KeyboardForm::Iso, LegendSet::German},
    {"RV84-1", 3, "FRENCH", KeyboardForm::Iso, LegendSet::French},
};
constexpr KeyboardLayout kRv84v2Layouts[] = {
    {"RV84-2", 0, "ITALIAN", KeyboardForm::Iso, LegendSet::Italian},
    {"RV84-2", 1, "SPANISH", KeyboardForm::Iso, LegendSet::Spanish},
};

constexpr KeyboardModelSkins kModels[] = {
    {"RV84", kRv84Layouts},
    // The French layout swaps W for Z.
    {"RV84-1", kRv84v1Layouts, 3},
    {"RV84-2", kRv84v2Layouts},
};

const KeyboardFamily kFamily{
    .keyElements = keyboard::Rv84KeyElements,
    .hiddenLightingElements = keyboard::Rv84HiddenLightingElements,
    .body = kBody,
    .models = kModels,
    .pitches = {.button = 30, .lighting = 26, .picture = 17},
    .devicePicturePerLayout = false,
    .lightingPictures = true,
};

} // namespace

const KeyboardFamily& rv84Family() {
    return kFamily;
}

} // namespace kovrant::skins
