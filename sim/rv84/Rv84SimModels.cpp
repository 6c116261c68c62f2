#include "Rv84Emulator.h"
#include "sim/SimCatalog.h"
#include "sim/keyboard/KeyboardSimBoard.h"

#include <array>
#include <iterator>

namespace kovrant::sim {

namespace {

using namespace key;
constexpr int No = SimBoard::Empty;

// One board for the whole family: the macro keys, lighting keys and the Windows key in
// column 0, the main block in columns 1 to 15, the media keys, the remaining lighting
// keys and the logo LEDs on the last scan line. Every cell has an LED. Rows are the
// firmware's scan lines, not the rows of keys on the case.
// clang-format off
constexpr int Matrix[8][16] = {
    {M1, PauseBreak, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, Up, F11, F12, PrintScreen},
    {M2, Grave, K1, K2, K3, K4, K5, K6, K7, K8, K9, K0, Left, Dash, Equ, Backspace},
    {M3, Tab, Q, W, E, R, T, Y, U, I, O, P, Down, LBrackets, RBrackets, No},
    {M4, CapsLock, A, S, F, G, H, J, K, L, Semicolon, Quotation, Right, Enter, NumLock, No},
    {M5, LShift, Z, X, C, V, B, N, M, Comma, Dot, Obliqueline, No, RShift, No, Insert},
    {LightMode, LCtrl, No, LAlt, Space, RAlt, Fn, App, RWin, RCtrl, Home, PageUp, Delete, End, PageDown, NDiv},
    {LWin, Esc, NMul, NSub, D, N7, N8, N9, NAdd, N4, N5, ScrollLock, N6, N1, N2, N3},
    {LightModeChg, NEnter, N0, NDot, Mute, PrevTrack, PlayPause, NextTrack, Stop, LedOn, WebHome, DpadChg, Media, LedLogo1, LedLogo2, No},
};
// clang-format on

// The backslash moves from the end of the Tab row (ANSI) to the Enter row (ISO, ABNT2);
// ABNT2 adds the key beside the right Shift (the family names no keypad comma).
constexpr SimFormKey FormKeys[] = {
    {BackObliqueline, 15, 2, AnsiForm},
    {BackObliqueline, 15, 3, IsoForm | Abnt2Form},
    {NonUsBackObliqueline, 12, 4, IsoForm | Abnt2Form},
    {K56, 14, 4, Abnt2Form},
};

// The key tables' elements: "KEY_M1" to "KEY_M5", "KEY_ESC" to "KEY_MUTE", the media and
// lighting keys with the logo LEDs, "KEY_K56".
constexpr SimKeyRun Elements[] = {{M1, M5}, {Esc, Mute}, {LightMode, LedLogo2}, {K56, K56}};

// 114 pages hold the ANSI board's 104 main keys, the five macro keys and the five media
// keys; Fn, the lighting keys, the logo LEDs and the keys only ISO and ABNT2 add have none.
constexpr Name NoPage[] = {Fn,      LightMode, LightModeChg, LedOn,    WebHome,
                           DpadChg, Media,     LedLogo1,     LedLogo2, NonUsBackObliqueline,
                           K56};

// What the factory lights per profile: its mode, its colour, the keys lit in it.
struct ProfileLook {
    uint8_t mode;
    std::array<uint8_t, 3> colour;
    std::vector<uint8_t> litCodes;
};

std::vector<SimProfileDefaults> factoryProfiles() {
    const ProfileLook looks[] = {
        {1, {0xFF, 0x00, 0x00}, {0x1B, 0x13, 0x1A, 0x26, 0x60, 0x62, 0x61, 0x63, 0x0E}},
        {5, {0xFF, 0xFF, 0x00}, {0x1B, 0x13, 0x1A, 0x26, 0x09, 0x0A, 0x10, 0x50, 0x52,
                                 0x40, 0x28, 0x22, 0x2A, 0x14, 0x25, 0x29, 0x15, 0x16,
                                 0x1C, 0x23, 0x2C, 0x0C, 0x1E, 0x1D, 0x24}},
        {6, {0x00, 0x00, 0xFF}, {0x14, 0x1B, 0x25, 0x22, 0x2B, 0x13, 0x1A, 0x26,
                                 0x21, 0x2A, 0x18, 0x20, 0x15, 0x16, 0x1C, 0x23,
                                 0x2C, 0x33, 0x34, 0x09, 0x0A, 0x50, 0x52}},
        {8, {0x00, 0xFF, 0x00}, {0x14, 0x1B, 0x25, 0x22, 0x2B, 0x32, 0x35, 0x4B, 0x13, 0x1A,
                                 0x26, 0x21, 0x2A, 0x31, 0x3A, 0x42, 0x12, 0x19, 0x30, 0x38,
                                 0x28, 0x15, 0x16, 0x1C, 0x23, 0x2C, 0x33, 0x34, 0x3C, 0x44,
                                 0x46, 0x09, 0x0A, 0x10, 0x50, 0x52, 0x40}},
        {11, {0xFF, 0x00, 0xFF}, {0x14, 0x1B, 0x25, 0x22, 0x26, 0x21, 0x2A, 0x20,
                                  0x29, 0x09, 0x10, 0x50, 0x40, 0x0C, 0x28, 0x0E,
                                  0x0D, 0x15, 0x16, 0x1C, 0x23, 0x2C, 0x33}},
    };
    std::vector<SimProfileDefaults> profiles;
    for (const ProfileLook& look : looks) {
        const auto [r, g, b] = look.colour;
        // Lighting on, Windows key enabled, no option bits, "All Keys", 1000 Hz, the
        // profile's mode and colour.
        std::vector<uint8_t> settings{1, 0, 0, 1, 1, look.mode, r, g, b};
        // Per mode: the profile colour, random colours (but in the first profile's
        // Breathing), direction 0, speed 1, brightness 3, play time 0.
        for (int mode = 0; mode < 12; ++mode) {
            const uint8_t random = profiles.empty() && mode == 1 ? 0 : 1;
            const uint8_t record[] = {r, g, b, random, 0, 1, 3, 0, 0};
            settings.insert(settings.end(), std::begin(record), std::end(record));
        }
        profiles.push_back({std::move(settings), look.colour, look.litCodes});
    }
    return profiles;
}

KeyboardSimModel buildRv84(const char* catalogueName, uint16_t seed,
                           std::vector<SimLayout> layouts) {
    KeyboardSimModel m;
    m.catalogueName = catalogueName;
    m.profiles = 5;
    m.settingsSeed = seed;
    m.colourSeed = seed;
    m.pageSeed = seed;
    m.settingsBytes = 119;
    m.settingsChecksumAt = 117;
    m.lightingOnByte = 0;
    m.modeByte = 5;
    m.modeRecordsAt = 9;
    m.modeRecordBytes = 9;
    m.modes = 12;
    m.customMode = 9;
    m.colourPlaneBytes = 128;
    m.colourStride = 16;
    m.factoryProfiles = factoryProfiles();
    m.keyPages = 114;
    m.keyPageBytes = 256;
    m.functionRecordBytes = 254;
    m.factoryFunction = {7, 77, 1, 0}; // "Button Off": type 7, name 77, repeat byte 1, no items
    m.activeWordAddress = 0;
    m.profileStride = 0x10000;
    m.settingsOffset = 0x10000;
    m.colourOffset = 0x11000;
    m.keyPagesOffset = 0x12000;
    m.unitBytes = 4096;
    m.shortPieceBytes = 256;
    m.longPieceBytes = 1024;
    // The read answer of 0x42 carries the data from its first byte, as the RV62's does.
    m.readDataOffset = 0;
    m.layoutHead = {0x06, 0x15};
    m.ledRows = 8;
    m.ledColumns = 16;
    m.keyRows = 8;
    m.keyColumns = 16;
    m.keys = simKeysOf({{&Matrix[0][0], std::size(Matrix) * 16}, 16, FormKeys, Elements, NoPage});
    m.layouts = std::move(layouts);
    return m;
}

} // namespace

const KeyboardSimModel& rv84SimModel() {
    static const KeyboardSimModel model =
        buildRv84("RV84", 0x4A99,
                  {{"US", AnsiForm}, {"RUSSIA", AnsiForm}, {"UK", IsoForm}, {"BR", Abnt2Form}});
    return model;
}

const KeyboardSimModel& rv84v1SimModel() {
    static const KeyboardSimModel model = buildRv84(
        "RV84-1", 0x4B5F,
        {{"US_INT", AnsiForm}, {"TURKEY", IsoForm}, {"GERMAN", IsoForm}, {"FRENCH", IsoForm}});
    return model;
}

const KeyboardSimModel& rv84v2SimModel() {
    static const KeyboardSimModel model =
        buildRv84("RV84-2", 0x4B60, {{"ITALIAN", IsoForm}, {"SPANISH", IsoForm}});
    return model;
}

Rv84Emulator::Rv84Emulator(const KeyboardSimModel& model, const SimSettings& settings)
    : KeyboardEmulator(*findSimModel(model.catalogueName), model, settings) {}

} // namespace kovrant::sim
