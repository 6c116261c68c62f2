#include "Rv62Model.h"

#include "Rv62KeyElements.h"

namespace kovrant::keyboard {

namespace {

#define RV62_LAYOUT(NAME, BUTTONS, LIGHTING, PICTURE)                                              \
    KeyboardLayout {                                                                               \
        NAME, "RV62\\" BUTTONS, "RV62\\" LIGHTING, "RV62\\" PICTURE,                               \
            {"RV62\\sens_img_" NAME "_normal.bmp", "RV62\\sens_img_" NAME "_over.bmp",             \
             "RV62\\sens_img_" NAME "_down.bmp"},                                                  \
        {                                                                                          \
            nullptr, nullptr, nullptr                                                              \
        }                                                                                          \
    }
#define RV62_REGIONAL(NAME)                                                                        \
    RV62_LAYOUT(NAME, "skin_buttonKey_" NAME ".ini", "skin_keyboard_" NAME ".ini",                 \
                "Device_image_" NAME ".bmp")

const KeyboardLayout Layouts[] = {
    RV62_LAYOUT("US", "skin_buttonKey_US.ini", "skin_keyboard.ini", "Device_Image.bmp"),
    RV62_REGIONAL("UK"),
    RV62_REGIONAL("RUSSIA"),
    RV62_REGIONAL("KOREAN"),
    RV62_REGIONAL("BR"),
    RV62_REGIONAL("US_INT"),
    RV62_REGIONAL("TURKEY"),
    RV62_REGIONAL("GERMAN"),
};

#undef RV62_REGIONAL
#undef RV62_LAYOUT

const LockKey LockKeys[] = {
    {107, 0x01, LockKey::NumLock},
    {3, 0x02, LockKey::CapsLock},
    {86, 0x04, LockKey::ScrollLock},
};

constexpr uint8_t LitKeys[] = {0x13, 0x0B, 0x12, 0x1E, 0x58, 0x5A, 0x59, 0x5B, 0x06};

LightingDefaults lightingDefaults(int) {
    return LightingDefaults{
        .mode = 0, .colour = 0x0000FF, .random = false, .exceptionMode = -1, .litKeys = LitKeys};
}

} // namespace

constinit const KeyboardModel Rv62Model{
    .identity =
        {
            .identity = "RV62",
            .modelName = u"RV62",
            .minFirmwareVersion = 0x0200,
            .maxFirmwareVersion = 0x0299,
            .deviceImagePath = "RV62\\Device_Image.bmp",
            .profileFileTitle = "RV62 Profile",
            .firmwareFileTitle = "RV62 F/W file",
            .firmwareFileMask = "Velqo-20QPL-LT3309K-??????-*.??-????-????",
            .firmwareFileFormat = "Velqo-20QPL-LT3309K-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
            .firmwareFamilyName = "Velqo-20QPL-LT3309K",
        },
    .skinFolder = "RV62",
    .keySlots = 104,
    .launchSlots = 208,
    .assignmentsOffset = 1084,
    .launchPathsOffset = 31764,
    .devicePagesOffset = 248500,
    .settingsOffset = 275124,
    .coloursOffset = 275240,
    .repeatDelayOffset = 275602,
    .repeatRateOffset = 275606,
    .colourSlotsOffset = 275610,
    .selectedSlotsOffset = 276042,
    .recordBytes = 276092,
    .settingsBytes = 116,
    .settingsChecksummed = 114,
    .modeRecordsOffset = 6,
    .profileColourOffset = 0,
    .cellStride = 15,
    .planeBytes = 120,
    .pieceBytes = 2048,
    .smallReportData = 256,
    .largeReportData = 2048,
    .keyPagesBytes = 0x6800,
    .readDataOffset = 0,
    .keyElements = Rv62KeyElements,
    .hiddenLightingElements = Rv62HiddenLightingElements,
    .layouts = Layouts,
    .clearReportedIndexFrom = 8,
    .lockKeys = LockKeys,
    .indicatorColour = 0x0000FF,
    .keyOpacity = {60, 60, 80, 100},
    .indicatorOpacity = {120, 160, 190, 220},
    .colourControls = ColourControlRule::RandomOff,
    .litFrame = {.retry = true, .belowVersion = 0x0200, .skipFirstRowAndColumn = false},
    .wasdCaption = {-1, 150},
    .editorStoresPlayTime = true,
    .lightingDefaults = lightingDefaults,
};

} // namespace kovrant::keyboard
