// The RV62: one model, eight layouts, the extra keys in a row over the function row.

#include "KeyboardFamily.h"
#include "devices/keyboard/rv62/Rv62KeyElements.h"

namespace kovrant::skins {

namespace {

// The typing block starts under the extra row; the navigation block and the keypad
// (from x 15.25 and 18.5) have the lock keys, light key and media keys over them.
constexpr qreal kBlockTop = 1.25;
constexpr qreal kNavigation = 15.25;
constexpr qreal kKeypad = 18.5;

constexpr KeyPlace kExtraRow[] = {
    {"KEY_M1", {0, 0}},
    {"KEY_M2", {1, 0}},
    {"KEY_M3", {2, 0}},
    {"KEY_M4", {3, 0}},
    {"KEY_M5", {4, 0}},
    {"KEY_WIN_LOCK", {kNavigation, 0}},
    {"KEY_KEY_LOCK", {kNavigation + 1, 0}},
    {"KEY_LIGHT_MODE", {kNavigation + 2, 0}},
    {"KEY_MUTE", {kKeypad, 0}},
    {"KEY_PREV_TRACK", {kKeypad + 1, 0}},
    {"KEY_PLAY_PAUSE", {kKeypad + 2, 0}},
    {"KEY_NEXT_TRACK", {kKeypad + 3, 0}},
};

const KeyboardBody kBody{
    .ownKeys = kExtraRow,
    .blockX = 0,
    .blockY = kBlockTop,
    .size = {kKeypad + 4, kBlockTop + 6.25},
    // Over the keypad, in the function row.
    .lampCells = {{{kKeypad, kBlockTop},
                   {kKeypad + 1, kBlockTop},
                   {kKeypad + 2, kBlockTop},
                   {kKeypad + 3, kBlockTop}}},
    .leds = {},
    .mark = {5.25, 0, kNavigation - 5.5, 1},
};

// Where the model leaves the form open: ANSI for the US, international, Russian and
// Korean layouts, ISO for the UK, Turkish and German ones, ABNT2 for the Brazilian one.
constexpr KeyboardLayout kLayouts[] = {
    {"RV62", 0, "US", KeyboardForm::Ansi, LegendSet::Us},
    {"RV62", 1, "UK", KeyboardForm::Iso, LegendSet::Uk},
    {"RV62", 2, "RUSSIA", KeyboardForm::Ansi, LegendSet::Russia},
    {"RV62", 3, "KOREAN", KeyboardForm::Ansi, LegendSet::Korean},
    {"RV62", 4, "BR", KeyboardForm::Abnt2, LegendSet::Brazil},
    {"RV62", 5, "US_INT", KeyboardForm::Ansi, LegendSet::UsInternational},
    {"RV62", 6, "TURKEY", KeyboardForm::Iso, LegendSet::Turkey},
    {"RV62", 7, "GERMAN", KeyboardForm::Iso, LegendSet::German},
};

constexpr KeyboardModelSkins kModels[] = {{"RV62", kLayouts}};

const KeyboardFamily kFamily{
    .keyElements = keyboard::Rv62KeyElements,
    .hiddenLightingElements = keyboard::Rv62HiddenLightingElements,
    .body = kBody,
    .models = kModels,
    .pitches = {.button = 32, .lighting = 28, .picture = 18},
    .devicePicturePerLayout = true,
    .lightingPictures = false,
};

} // namespace

const KeyboardFamily& rv62Family() {
    return kFamily;
}

} // namespace kovrant::skins
