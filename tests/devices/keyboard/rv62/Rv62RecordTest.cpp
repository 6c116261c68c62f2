// The RV62's data without a keyboard: fresh profiles, the key colour cells and what the
// layout reports say, odd bytes included.
#include "devices/keyboard/KeyboardLayoutInfo.h"
#include "devices/keyboard/KeyboardRecord.h"
#include "devices/keyboard/rv62/Rv62Model.h"
#include "macro/FunctionCatalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kovrant::keyboard {
namespace {

// The seed both fillDefaults and every KeyboardRecord in this file receive.
constexpr uint16_t BlockSeed = 0x4AB2;

// A record buffer of the model's size, filled with defaults once per test; record() wraps the same
// bytes on each call.
struct FreshProfile : ::testing::Test {
    FreshProfile()
        : bytes(Rv62Model.recordBytes) {
        KeyboardRecord::fillDefaults(Rv62Model, BlockSeed, 2, bytes);
    }
    KeyboardRecord record() { return KeyboardRecord(bytes, Rv62Model, BlockSeed); }
    std::vector<uint8_t> bytes;
};

TEST_F(FreshProfile, HoldsTheDefaultsWithTheirChecksums) {
    const SettingsBlock settings = record().settings();
    EXPECT_EQ((std::vector<uint8_t>(settings.bytes().begin(), settings.bytes().begin() + 6)),
              (std::vector<uint8_t>{1, 0, 0, 1, 1, 0}));
    for (int m = 0; m < ModeCount; ++m) {
        const ModeRecord mode = settings.mode(m);
        EXPECT_EQ(mode.colour(), 0x0000FFu);
        EXPECT_FALSE(mode.random());
        EXPECT_EQ(mode.speed(), 1);
        EXPECT_EQ(mode.brightness(), 3);
        EXPECT_EQ(mode.playTime(), 0);
    }
    EXPECT_TRUE(settings.checksumValid());
    EXPECT_TRUE(record().colours().checksumValid());
    EXPECT_EQ(record().repeatDelay(), 1);
    EXPECT_EQ(record().repeatRate(), 31);
    EXPECT_EQ(record().colourSlot(11, 1), 0x007FFFu);
    EXPECT_EQ(record().colourSlot(11, 8), 0u);
    for (int k : {0, 103}) {
        EXPECT_EQ(record().functionNameRow(k), functions::ButtonOffNameRow);
        EXPECT_TRUE(record().devicePage(k).checksumValid());
    }
}

// The colour block has 120 cells, 8 rows of 15 columns, and exactly nine are lit by default.
TEST_F(FreshProfile, LightsExactlyTheDefaultKeysRed) {
    const ColourBlock colours = record().colours();
    int lit = 0;
    for (int cell = 0; cell < 120; ++cell)
        lit += colours.colour(cell) != 0;
    EXPECT_EQ(lit, 9);
    // Code 0x13: column 2, row 3.
    EXPECT_EQ(colours.colour(3 * 15 + 2), 0x0000FFu);
    // Byte 47 (3 × 15 + 2) holds 0xFF, the byte of 0x0000FF that is not zero.
    EXPECT_EQ(colours.bytes()[3 * 15 + 2], 0xFF);
}

// A code's column is code >> 3 and its row code & 7, so 0x77 is column 14, row 7; cellOf gives -1
// for column 15 and beyond instead of spilling into the next row.
TEST(KeyColourCells, AColumnBeyondTheBlockHasNoCell) {
    struct Case {
        uint8_t code;
        int cell;
    };
    const Case cases[] = {
        {0x00, 0},                  // column 0, row 0
        {0x77, 7 * 15 + 14},        // column 14, row 7: the last cell
        {15 << 3, -1},              // column 15, row 0 would repaint column 0 of row 1
        {uint8_t(31 << 3 | 7), -1}, // row 7, column 31 would write past the planes
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rv62Model.cellOf(c.code), c.cell) << int(c.code);
}

std::optional<KeyboardLayoutInfo> described(std::array<uint8_t, 7> report) {
    return KeyboardLayoutInfo::fromDescription(report, Rv62Model);
}

TEST(LayoutReport, SizesFlagsAndIndexAsTheKeyboardSendsThem) {
    struct Case {
        std::array<uint8_t, 7> report;
        bool valid;
        int ledColumns;
        bool protocol;
        int layout;
    };
    // Byte 3 is the LED column count, clamped to 32 and invalid at zero; byte 6 holds the memory
    // protocol in bit 7 and the layout index from bit 2, where index 9 reads as 0.
    const Case cases[] = {
        {{0, 0, 8, 15, 8, 16, 0x81 | 1 << 2}, true, 15, true, 1},
        {{0, 0, 8, 40, 9, 40, 0x81 | 9 << 2}, true, 32, true, 0},  // index 9: US; 40 columns: 32
        {{0, 0, 8, 15, 8, 16, 0x01 | 7 << 2}, true, 15, false, 7}, // bit 7 missing
        {{0, 0, 8, 0, 8, 16, 0x81}, false, 0, false, 0},           // a zero size
    };
    for (const Case& c : cases) {
        const auto info = described(c.report);
        ASSERT_EQ(info.has_value(), c.valid);
        if (!info)
            continue;
        EXPECT_EQ(info->ledColumns, c.ledColumns);
        // Checked on every valid case: key rows stay at 8 or fewer.
        EXPECT_LE(info->keyRows, 8);
        EXPECT_EQ(info->memoryProtocol, c.protocol);
        EXPECT_EQ(info->layoutIndex, c.layout);
    }
}

TEST(LayoutReport, OnlyCodesWithALampAndSlotsInRangeCount) {
    auto info = *described({0, 0, 8, 15, 8, 16, 0x81});
    // Code table entries store code + 1: 0 is no key, 255 would be code 254 and is refused, 0x14
    // gives 0x13, and column 20 is beyond the 15 columns.
    info.codeTable = {0, 255, 0, 0x13 + 1, uint8_t((20 << 3) + 1)};
    // Slot entries also store slot + 1 and must not exceed the count of 104: 105 is refused, 104
    // gives 103, 1 gives 0.
    info.slotTable = {0, 105, 104, 1, 0};
    EXPECT_FALSE(info.usableCode(0)); // no key
    EXPECT_FALSE(info.usableCode(1)); // code 254
    EXPECT_FALSE(info.usableCode(2)); // entry 0
    EXPECT_EQ(info.usableCode(3), 0x13);
    EXPECT_FALSE(info.usableCode(4)); // column 20 of 15
    EXPECT_FALSE(info.usableCode(99));
    EXPECT_FALSE(info.keySlot(0, 104));
    EXPECT_FALSE(info.keySlot(1, 104));
    EXPECT_EQ(info.keySlot(2, 104), 103);
    EXPECT_EQ(info.keySlot(3, 104), 0);
}

TEST(LitFrame, OnlyKeysWithALampCountAsLit) {
    auto info = *described({0, 0, 2, 15, 2, 2, 0x81});
    const std::array<LockKey, 1> caps{{{3, 0x02, LockKey::CapsLock}}};
    // Key matrix 2 x 2; the LED frame has 2 rows of 15 columns: cell = column + 15 x row.
    std::vector<uint8_t> frame(2 * 15 * 3, 0);
    const auto light = [&](int cell) { frame[size_t(cell)] = 0xFF; };
    struct Case {
        std::vector<uint8_t> matrix;
        int litCell;
        bool lit;
    };
    // The first matrix byte is the pressed code; only a code whose cell has a lamp counts, so code
    // 3 (row 3 of 2 rows) and column 15 stay unlit even with cell 15 lit.
    const Case cases[] = {
        {{0x08, 0xFF, 0xFE, 0x00}, 1, true},       // code 0x08: column 1, row 0
        {{0x03, 0xFF, 0xFE, 0x00}, 15 + 0, false}, // only Caps Lock (code 3, row 3 of 2: no lamp)
        {{uint8_t(15 << 3), 0xFF, 0xFE, 0x09}, 15, false}, // column 15 has no lamp: not cell 15
        {{0x01, 0xFF, 0xFE, 0x00}, 15, true},              // code 0x01: column 0, row 1 = cell 15
    };
    for (const Case& c : cases) {
        std::fill(frame.begin(), frame.end(), 0);
        light(c.litCell);
        info.keyMatrix = c.matrix;
        EXPECT_EQ(info.showsLitKey(frame, caps, 0), c.lit) << int(c.matrix[0]);
    }
}

TEST(StoredModeBytes, ShowClampedAndStayUntilEdited) {
    std::vector<uint8_t> bytes(Rv62Model.recordBytes);
    KeyboardRecord::fillDefaults(Rv62Model, BlockSeed, 0, bytes);
    KeyboardRecord record(bytes, Rv62Model, BlockSeed);
    SettingsBlock settings = record.settings();
    settings.setCurrentMode(40);
    settings.mode(0).setSpeed(9);
    settings.mode(0).setBrightness(200);
    record.setSelectedSlot(0, 105);
    // Out-of-range stored values read back clamped through the shown accessors while the raw bytes
    // keep them: mode 40 shows as 0, speed 9 as 2, brightness 200 as 3, slot 105 as 0.
    EXPECT_EQ(settings.shownMode(), 0);
    EXPECT_EQ(settings.current().shownSpeed(), 2);
    EXPECT_EQ(settings.current().shownBrightness(), 3);
    EXPECT_EQ(record.shownSelectedSlot(0), 0);
    EXPECT_EQ(settings.currentMode(), 40);
    EXPECT_EQ(settings.mode(0).speed(), 9);
    EXPECT_EQ(record.selectedSlot(0), 105);
}

} // namespace
} // namespace kovrant::keyboard
