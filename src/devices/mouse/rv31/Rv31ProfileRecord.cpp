/*
 * Builds the RV31's default settings block once and fills whole profile records with defaults. It
 * also rebuilds a record's device image and button masks from its assignments, and converts
 * between DPI codes, button labels, trackbar positions and stored values.
 */
#include "Rv31ProfileRecord.h"

#include "macro/FunctionCatalogue.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace kovrant::rv31 {

namespace {

// In the 0x00BBGGRR layout, red is the low byte.
constexpr uint32_t Red = 0x0000FF;

// Writes through a SettingsBlock view over a local array. The checksum is computed last, after
// every field is set.
std::array<uint8_t, SettingsBlock::Size> buildDefaultBlock() {
    std::array<uint8_t, SettingsBlock::Size> bytes{};
    SettingsBlock block(bytes);
    block.setReportRate(Rate1000Hz);
    block.setDpiLevel(1);
    block.setLightMode(EffectBreathing);
    block.setLightSpeed(3);
    block.setBrightness(3);
    block.setMarqueeDirection(1);
    struct Level {
        uint8_t enabled, code;
        uint32_t colour; // 0x00BBGGRR
        uint8_t spare;
    };
    // The codes are table indices. With the built-in table, 2, 4, 6 and 8 give 800, 1600, 3200 and
    // 5000 DPI. The sixth level is disabled.
    constexpr Level levels[DpiLevelCount] = {
        {1, 2, 0x0000FF, 0}, {1, 4, 0x007FFF, 0}, {1, 6, 0xFF0000, 0},
        {1, 8, 0x00FF00, 0}, {1, 8, 0xFF00FF, 1}, {0, 8, 0x00FFFF, 0},
    };
    for (int j = 0; j < DpiLevelCount; ++j) {
        DpiLevel level = block.level(j);
        level.setEnabled(levels[j].enabled);
        level.setCode(levels[j].code);
        level.setColour(levels[j].colour);
        level.at[5] = levels[j].spare;
    }
    // Bytes 42 to 44 follow the six DPI levels (6 + 6 * 6 = 42) and have no accessor, so they are
    // written raw.
    bytes[42] = 0x00;
    bytes[43] = 0x0A;
    bytes[44] = 0x0A;
    block.setSmartKeyDelay(20);
    // Bit 3 is button 4, whose default is the DPI Shift row (173). This matches the mask
    // syncDeviceImage would derive.
    block.setDpiShiftMask(0x0008);
    block.setLogoColour(Red);
    block.setSideColour(Red);
    block.updateChecksum();
    return bytes;
}

// Name rows of the default buttons 1 to 8: "Left Click", "Right Click", "Middle Click",
// "DPI Shift", "www Home", "DPI Cycle", "Browser Forward", "Browser Backward".
constexpr uint8_t DefaultButtonRows[ButtonCount] = {13, 14, 15, 173, 47, 30, 21, 20};

// The finished catalogue function with that name row.
const macro::FunctionRecord& catalogueFunction(uint8_t nameRow) {
    // Returns the first entry before the preset macros whose name row matches. If nothing matches,
    // it falls back to the button-off record.
    for (int i = functions::Entry::LeftClick; i < functions::Entry::FirstPresetMacro; ++i)
        if (functions::CatalogueEntry(i).textIndex() == nameRow)
            return functions::CatalogueEntry(i);
    return functions::ButtonOffRecord();
}

constexpr uint32_t DefaultRecentColours[RecentColourCount] = {
    0x0000FF, 0x007FFF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF, 0xFFFFFF, 0x000000};

} // namespace

const std::array<uint8_t, SettingsBlock::Size>& SettingsBlock::defaults() {
    // Built on first call only, and shared after that.
    static const std::array<uint8_t, Size> bytes = buildDefaultBlock();
    return bytes;
}

// The views write in place. Page and block checksums are updated before the record checksum,
// because the record checksum covers them. A DPI shift on button 3 alone gives the mask 0x0008.
void ProfileRecord::syncDeviceImage() {
    SettingsBlock block = settings();
    uint16_t smartKeys = 0;
    uint16_t dpiShifts = 0;
    for (int k = 0; k < ButtonCount; ++k) {
        const auto function = assignedFunction(k);
        if (function[1] == SmartKeyNameRow)
            smartKeys |= uint16_t(1u << k);
        if (function[1] == DpiShiftNameRow)
            dpiShifts |= uint16_t(1u << k);
        ButtonPage page = devicePage(k);
        std::memcpy(page.function().data(), function.data(), function.size());
        page.updateChecksum();
    }
    block.setSmartKeyMask(smartKeys);
    block.setDpiShiftMask(dpiShifts);
    block.updateChecksum();
    updateChecksum();
}

void ProfileRecord::fillDefaults(int profile, std::span<uint8_t> bytes) {
    // The span must hold at least ProfileRecord::Size bytes. Zeroing first leaves unused name
    // units and paths empty.
    std::fill(bytes.begin(), bytes.end(), 0);
    ProfileRecord record(bytes);
    const auto& block = SettingsBlock::defaults();
    std::memcpy(record.settings().bytes().data(), block.data(), block.size());
    for (int k = 0; k < ButtonCount; ++k) {
        const auto function = catalogueFunction(DefaultButtonRows[k]).bytes();
        std::memcpy(record.assignedFunction(k).data(), function.data(), function.size());
        ButtonPage page = record.devicePage(k);
        std::memcpy(page.function().data(), function.data(), function.size());
        page.updateChecksum();
    }
    // Profile 0 becomes "PROFILE1", stored as UTF-16LE and cut to 20 units.
    const QString name = QStringLiteral("PROFILE%1").arg(profile + 1).left(int(MaxNameUnits));
    for (qsizetype i = 0; i < name.size(); ++i)
        storeLe16(record.name().subspan(2 * size_t(i), 2), name[i].unicode());
    // Speed 10 is trackbar position 0. A double-click time of 550 ms is position (550 - 200) / 70
    // = 5.
    record.setPointerSpeed(10);
    record.setEnhancePrecision(false);
    record.setDoubleClickMs(550);
    record.setWheelLines(3);
    record.setPageScroll(false);
    const SettingsBlock settings = record.settings();
    for (int j = 0; j < DpiLevelCount; ++j)
        record.dpiSwatch(j).set(settings.level(j).colour());
    record.logoSwatch().set(settings.logoColour());
    record.sideSwatch().set(settings.sideColour());
    for (int i = 0; i < RecentColourCount; ++i)
        record.setRecentColour(i, DefaultRecentColours[i]);
    record.setRecentIndex(0);
    record.updateChecksum();
}

// A code below 9 without bit 7 indexes the table. Any other code uses its low 7 bits as hundreds,
// clamped: 0x8C gives 1200, 0x81 gives 200, 0xFF gives 5000.
int dpiFromCode(uint8_t code, const DpiTable& table) {
    if (!(code & 0x80) && code < DpiTableSize)
        return table[code];
    const int n = code & 0x7F;
    if (n < 2)
        return MinDpi;
    if (n > 50)
        return MaxDpi;
    return n * 100;
}

// Takes the first entry t with t - 50 <= dpi < t + 50. Otherwise it rounds to the nearest hundred,
// with halves going up. For example, 1230 matches 1200 (index 3) in the built-in table; with no
// table it becomes 0x8C.
uint8_t codeFromDpi(int dpi, const DpiTable* receivedTable) {
    dpi = std::clamp(dpi, MinDpi, MaxDpi);
    if (receivedTable)
        for (int i = 0; i < DpiTableSize; ++i) {
            const int t = (*receivedTable)[size_t(i)];
            if (t - 50 <= dpi && dpi < t + 50)
                return uint8_t(i);
        }
    return uint8_t(0x80 | ((dpi + 50) / 100));
}

int physicalButton(int label, bool leftHanded) {
    if (!leftHanded)
        return label;
    // Left hand swaps the two main buttons and the side buttons across the mouse.
    constexpr int Mirror[ButtonCount] = {1, 0, 2, 6, 7, 5, 3, 4};
    // The mirror is its own inverse (3↔6, 4↔7, 5 stays). Labels outside 0..7 pass through
    // unchanged.
    return label >= 0 && label < ButtonCount ? Mirror[label] : label;
}

int doubleClickFromPosition(int position) {
    if (position <= 0)
        return 200;
    if (position >= 10)
        return 900;
    return 200 + 70 * position;
}

// Truncates, so 560 ms gives position 5, which maps back to 550 ms.
int doubleClickPosition(int ms) {
    if (ms <= 200)
        return 0;
    if (ms >= 900)
        return 10;
    return (ms - 200) / 70;
}

// Positions -4 to 4 give speeds 2 to 18. Anything below -4 gives 1, and 5 or more gives 20.
int pointerSpeedFromPosition(int position) {
    if (position < -4)
        return 1;
    if (position >= 5)
        return 20;
    return 10 + 2 * position;
}

// For example, speed 3 gives (3 - 10) / 2 = -3, which maps back to speed 4.
int pointerSpeedPosition(int speed) {
    if (speed <= 1)
        return -5;
    if (speed >= 20)
        return 5;
    return (speed - 10) / 2; // C++ division rounds toward zero
}

} // namespace kovrant::rv31
