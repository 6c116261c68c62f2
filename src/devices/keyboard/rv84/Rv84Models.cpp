#include "Rv84Models.h"

#include "Rv84KeyElements.h"

#include <array>

namespace kovrant::keyboard {

namespace {

// A variant's layout: its files in its own folder, named after the layout; the
// lighting skin of the first RV84 layout alone carries no suffix.
#define RV84_LAYOUT(FOLDER, NAME, LIGHTING)                                                        \
    KeyboardLayout {                                                                               \
        NAME, FOLDER "\\skin_buttonKey_" NAME ".ini", FOLDER "\\" LIGHTING, nullptr,               \
            {FOLDER "\\sens_img_" NAME "_normal.bmp", FOLDER "\\sens_img_" NAME "_over.bmp",       \
             FOLDER "\\sens_img_" NAME "_down.bmp"},                                               \
        {                                                                                          \
            FOLDER "\\light_img_" NAME "_normal.bmp", FOLDER "\\light_img_" NAME "_over.bmp",      \
                FOLDER "\\light_img_" NAME "_down.bmp"                                             \
        }                                                                                          \
    }
#define RV84_REGIONAL(FOLDER, NAME) RV84_LAYOUT(FOLDER, NAME, "skin_keyboard_" NAME ".ini")

const KeyboardLayout Rv84Layouts[] = {
    RV84_LAYOUT("RV84", "US", "skin_keyboard.ini"),
    RV84_REGIONAL("RV84", "RUSSIA"),
    RV84_REGIONAL("RV84", "UK"),
    RV84_REGIONAL("RV84", "BR"),
};
const KeyboardLayout Rv84v1Layouts[] = {
    RV84_REGIONAL("RV84-1", "US_INT"),
    RV84_REGIONAL("RV84-1", "TURKEY"),
    RV84_REGIONAL("RV84-1", "GERMAN"),
    RV84_REGIONAL("RV84-1", "FRENCH"),
};
const KeyboardLayout Rv84v2Layouts[] = {
    RV84_REGIONAL("RV84-2", "ITALIAN"),
    RV84_REGIONAL("RV84-2", "SPANISH"),
};

#undef RV84_REGIONAL
#undef RV84_LAYOUT

// The Windows-lock key keeps its colour while the profile disables the Windows key.
const LockKey LockKeys[] = {
    {115, 0x01, LockKey::NumLock},
    {11, 0x02, LockKey::CapsLock},
    {94, 0x04, LockKey::ScrollLock},
    {6, 0x80, LockKey::WindowsKeyDisabled},
};

constexpr uint8_t LitKeys1[] = {0x1B, 0x13, 0x1A, 0x26, 0x60, 0x62, 0x61, 0x63, 0x0E};
constexpr uint8_t LitKeys2[] = {0x1B, 0x13, 0x1A, 0x26, 0x09, 0x0A, 0x10, 0x50, 0x52,
                                0x40, 0x28, 0x22, 0x2A, 0x14, 0x25, 0x29, 0x15, 0x16,
                                0x1C, 0x23, 0x2C, 0x0C, 0x1E, 0x1D, 0x24};
constexpr uint8_t LitKeys3[] = {0x14, 0x1B, 0x25, 0x22, 0x2B, 0x13, 0x1A, 0x26,
                                0x21, 0x2A, 0x18, 0x20, 0x15, 0x16, 0x1C, 0x23,
                                0x2C, 0x33, 0x34, 0x09, 0x0A, 0x50, 0x52};
constexpr uint8_t LitKeys4[] = {0x14, 0x1B, 0x25, 0x22, 0x2B, 0x32, 0x35, 0x4B, 0x13, 0x1A,
                                0x26, 0x21, 0x2A, 0x31, 0x3A, 0x42, 0x12, 0x19, 0x30, 0x38,
                                0x28, 0x15, 0x16, 0x1C, 0x23, 0x2C, 0x33, 0x34, 0x3C, 0x44,
                                0x46, 0x09, 0x0A, 0x10, 0x50, 0x52, 0x40};
constexpr uint8_t LitKeys5[] = {0x14, 0x1B, 0x25, 0x22, 0x26, 0x21, 0x2A, 0x20,
                                0x29, 0x09, 0x10, 0x50, 0x40, 0x0C, 0x28, 0x0E,
                                0x0D, 0x15, 0x16, 0x1C, 0x23, 0x2C, 0x33};

// Profile 1 to 5: red in Breathing, yellow in Radar, blue in Fireworks, green in Wave,
// magenta in W Wave; random colours on, except in profile 1's Breathing.
LightingDefaults lightingDefaults(int profile) {
    static constexpr std::array<LightingDefaults, 5> Profiles{{
        {.mode = 1, .colour = 0x0000FF, .random = true, .exceptionMode = 1, .litKeys = LitKeys1},
        {.mode = 5, .colour = 0x00FFFF, .random = true, .exceptionMode = -1, .litKeys = LitKeys2},
        {.mode = 6, .colour = 0xFF0000, .random = true, .exceptionMode = -1, .litKeys = LitKeys3},
        {.mode = 8, .colour = 0x00FF00, .random = true, .exceptionMode = -1, .litKeys = LitKeys4},
        {.mode = 11, .colour = 0xFF00FF, .random = true, .exceptionMode = -1, .litKeys = LitKeys5},
    }};
    return Profiles[size_t(profile >= 0 && profile < 5 ? profile : 0)];
}

// What the three variants share; each fills in identity, folder, layouts and its rules.
constexpr KeyboardModel family(KeyboardIdentity identity, const char* skinFolder,
                               std::span<const KeyboardLayout> layouts, LitFrameRule litFrame,
                               int wasdLayout) {
    return KeyboardModel{
        .identity = identity,
        .skinFolder = skinFolder,
        .keySlots = 114,
        .launchSlots = 228,
        .assignmentsOffset = 1084,
        .launchPathsOffset = 34714,
        .devicePagesOffset = 272290,
        .settingsOffset = 301474,
        .coloursOffset = 301593,
        .repeatDelayOffset = 301979,
        .repeatRateOffset = 301983,
        .colourSlotsOffset = 301987,
        .selectedSlotsOffset = 302419,
        .recordBytes = 302469,
        .settingsBytes = 119,
        .settingsChecksummed = 117,
        .modeRecordsOffset = 9,
        .profileColourOffset = 6,
        .cellStride = 16,
        .planeBytes = 128,
        .pieceBytes = 1024,
        .smallReportData = 256,
        .largeReportData = 1024,
        .keyPagesBytes = 0x7200,
        .readDataOffset = 0,
        .keyElements = Rv84KeyElements,
        .hiddenLightingElements = Rv84HiddenLightingElements,
        .layouts = layouts,
        .clearReportedIndexFrom = 0,
        .lockKeys = LockKeys,
        .indicatorColour = -1,
        .keyOpacity = {60, 60, 80, 100},
        .indicatorOpacity = {60, 60, 80, 100},
        .colourControls = ColourControlRule::RandomOffOrCustomMode,
        .litFrame = litFrame,
        .wasdCaption = {wasdLayout, 329},
        .editorStoresPlayTime = true,
        .lightingDefaults = lightingDefaults,
    };
}

constexpr LitFrameRule NoRetry{.retry = false, .belowVersion = 0, .skipFirstRowAndColumn = true};

} // namespace

constinit const KeyboardModel Rv84Model = family(
    {
        .identity = "RV84",
        .modelName = u"RV84",
        .minFirmwareVersion = 0x0100,
        .maxFirmwareVersion = 0x0199,
        .deviceImagePath = "RV84\\Device_Image.bmp",
        .profileFileTitle = "RV84 Profile",
        .firmwareFileTitle = "RV84 F/W file",
        .firmwareFileMask = "Velqo-TVR-LT3309D-??????-*.??-????-????",
        .firmwareFileFormat = "Velqo-TVR-LT3309D-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
        .firmwareFamilyName = "Velqo-TVR-LT3309D",
    },
    "RV84", Rv84Layouts, {.retry = true, .belowVersion = 0x0104, .skipFirstRowAndColumn = true},
    -1);

// The French layout swaps W for Z, so its WASD option names ZQSD.
constinit const KeyboardModel Rv84v1Model = family(
    {
        .identity = "RV84-1",
        .modelName = u"RV84",
        .minFirmwareVersion = 0x0001,
        .maxFirmwareVersion = 0x0099,
        .deviceImagePath = "RV84-1\\Device_Image.bmp",
        .profileFileTitle = "RV84-1 Profile",
        .firmwareFileTitle = "RV84-1 F/W file",
        .firmwareFileMask = "Velqo-TVR-LT3311P-??????-*.??-????-????",
        .firmwareFileFormat = "Velqo-TVR-LT3311P-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
        .firmwareFamilyName = "Velqo-TVR-LT3311P",
    },
    "RV84-1", Rv84v1Layouts, NoRetry, 3);

constinit const KeyboardModel Rv84v2Model = family(
    {
        .identity = "RV84-2",
        .modelName = u"RV84",
        .minFirmwareVersion = 0x0001,
        .maxFirmwareVersion = 0x0099,
        .deviceImagePath = "RV84-2\\Device_Image.bmp",
        .profileFileTitle = "RV84-2 Profile",
        .firmwareFileTitle = "RV84-2 F/W file",
        .firmwareFileMask = "Velqo-TVR-LT3311R-??????-*.??-????-????",
        .firmwareFileFormat = "Velqo-TVR-LT3311R-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
        .firmwareFamilyName = "Velqo-TVR-LT3311R",
    },
    "RV84-2", Rv84v2Layouts, NoRetry, -1);

} // namespace kovrant::keyboard
