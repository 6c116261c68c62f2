#include "Rv62Emulator.h"
#include "sim/SimCatalog.h"
#include "sim/keyboard/KeyboardSimBoard.h"

#include <iterator>

namespace kovrant::sim {

namespace {

using namespace key;
constexpr int No = SimBoard::Empty;

// The matrix of every form: row r, column c holds the key with code c << 3 | r. Columns
// 0 to 14 carry LEDs; column 15 holds the media and lighting keys, which have none.
// Rows are the firmware's scan lines, not the rows of keys on the case.
// clang-format off
constexpr int Matrix[8][16] = {
    {PauseBreak, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, Up, F11, F12, PrintScreen, Mute},
    {Grave, K1, K2, K3, K4, K5, K6, K7, K8, K9, K0, Left, Dash, Equ, Backspace, PrevTrack},
    {Tab, Q, W, E, R, T, Y, U, I, O, P, Down, LBrackets, RBrackets, No, PlayPause},
    {CapsLock, A, S, F, G, H, J, K, L, Semicolon, Quotation, Right, Enter, NumLock, No, NextTrack},
    {LShift, Z, X, C, V, B, N, M, Comma, Dot, Obliqueline, No, RShift, No, Insert, LightMode},
    {LCtrl, LWin, LAlt, Space, RAlt, Fn, App, RWin, RCtrl, Home, PageUp, Delete, End, PageDown, NDiv, No},
    {Esc, NMul, NSub, D, N7, N8, N9, NAdd, N4, N5, ScrollLock, N6, N1, N2, N3, No},
    {NEnter, N0, NDot, No, No, No, No, No, No, No, No, No, No, No, No, No},
};
// clang-format on

// Keys that sit where only some forms have a key: the backslash moves from the end of
// the Tab row (ANSI) to the Enter row (ISO, ABNT2).
constexpr SimFormKey FormKeys[] = {
    {BackObliqueline, 14, 2, AnsiForm},
    {BackObliqueline, 14, 3, IsoForm | Abnt2Form},
    {NonUsBackObliqueline, 11, 4, IsoForm | Abnt2Form},
    {K56, 13, 4, Abnt2Form},
    {K107, 3, 7, Abnt2Form},
};

// The key tables' elements: "KEY_ESC" to "KEY_MUTE", "KEY_M1" to "KEY_M5", the media and
// lighting keys, "KEY_K56", "KEY_K107".
constexpr SimKeyRun Elements[] = {{Esc, Mute}, {M1, M5}, {LightMode, NextTrack}, {K56, K107}};

// Keys without a key page: Fn, the media and lighting keys, and the keys only ISO and
// ABNT2 add (104 pages hold the ANSI board's 104 keys).
constexpr Name NoPage[] = {
    Fn, Mute, PrevTrack, PlayPause, NextTrack, LightMode, NonUsBackObliqueline, K56, K107};

std::vector<uint8_t> rv62FactorySettings() {
    // Lighting on, Windows key enabled, no option bits, "All Keys", 1000 Hz, mode 0.
    std::vector<uint8_t> bytes{1, 0, 0, 1, 1, 0};
    // Per mode: red, no random colours, direction 0, speed 1, brightness 3, play time 0.
    const uint8_t record[] = {0xFF, 0x00, 0x00, 0, 0, 1, 3, 0, 0};
    for (int mode = 0; mode < 12; ++mode)
        bytes.insert(bytes.end(), std::begin(record), std::end(record));
    return bytes;
}

KeyboardSimModel buildRv62() {
    KeyboardSimModel m;
    m.catalogueName = "RV62";
    m.profiles = 5;
    m.settingsSeed = 0x4AB2;
    m.colourSeed = 0x4AB2;
    m.pageSeed = 0x4AB2;
    m.settingsBytes = 116;
    m.settingsChecksumAt = 114;
    m.lightingOnByte = 0;
    m.modeByte = 5;
    m.modeRecordsAt = 6;
    m.modeRecordBytes = 9;
    m.modes = 12;
    m.customMode = 9;
    m.colourPlaneBytes = 120;
    m.colourStride = 15;
    // Every profile alike; W, A, S, D, the four arrow keys and Esc red.
    m.factoryProfiles.assign(5, {rv62FactorySettings(),
                                 {0xFF, 0x00, 0x00},
                                 {0x13, 0x0B, 0x12, 0x1E, 0x58, 0x5A, 0x59, 0x5B, 0x06}});
    m.keyPages = 104;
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
    m.longPieceBytes = 2048;
    m.readDataOffset = 0;
    m.layoutHead = {0x06, 0x15};
    m.ledRows = 8;
    m.ledColumns = 15;
    m.keyRows = 8;
    m.keyColumns = 16;
    m.keys = simKeysOf({{&Matrix[0][0], std::size(Matrix) * 16}, 16, FormKeys, Elements, NoPage});
    m.layouts = {{"US", AnsiForm},     {"UK", IsoForm},    {"RUSSIA", AnsiForm},
                 {"KOREAN", AnsiForm}, {"BR", Abnt2Form},  {"US_INT", AnsiForm},
                 {"TURKEY", IsoForm},  {"GERMAN", IsoForm}};
    return m;
}

} // namespace

const KeyboardSimModel& rv62SimModel() {
    static const KeyboardSimModel model = buildRv62();
    return model;
}

Rv62Emulator::Rv62Emulator(const SimSettings& settings)
    : KeyboardEmulator(*findSimModel(rv62SimModel().catalogueName), rv62SimModel(), settings) {}

} // namespace kovrant::sim
