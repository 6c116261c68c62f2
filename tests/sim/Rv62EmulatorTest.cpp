// The RV62 emulator as a host sees it on the wire: memory read through a window and
// written into announced units, the ready byte, previews, the layout reports of the
// three physical forms, the keyboard's own keys and the transfer log.
#include "sim/rv62/Rv62Emulator.h"

#include "KeyboardWire.h"
#include "sim/SimCatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace kovrant::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kb = KeyboardEmulator;

// Key elements the tests look at, by their place in the key tables.
constexpr int ScrollLockKey = 14;
constexpr int NumLockKey = 33;
constexpr int BackslashKey = 50;
constexpr int CapsLockKey = 58;
constexpr int FnKey = 96;
constexpr int NonUsBackslashKey = 105;
constexpr int MuteKey = 109;
constexpr int K56Key = 119;
constexpr int K107Key = 120;

// Packs a matrix position into one byte, with the column in the upper bits and the row in the low
// three: code(13, 3) = 13 × 8 + 3 = 107, which is Num Lock's code.
constexpr uint8_t code(int column, int row) {
    return uint8_t(column << 3 | row);
}

// kb and the wire helpers used below come from KeyboardWire<Rv62Emulator>.
class Rv62 : public ::testing::Test, protected KeyboardWire<Rv62Emulator> {
protected:
    // The keyboard's volume-up key page, sealed by kb.sealKeyPage so its checksum holds.
    std::vector<uint8_t> volumeUpPage() const {
        std::vector<uint8_t> page(256, 0);
        page[0] = 5;  // multimedia key
        page[1] = 28; // "Volume +"
        page[3] = 1;
        page[4] = 0xE9;
        page[5] = 0x10;
        kb.sealKeyPage(page);
        return page;
    }
};

TEST_F(Rv62, CatalogueHandsOutTheKeyboardWithItsRowsIdentity) {
    const auto device = createSimDevice("rv62");
    ASSERT_NE(dynamic_cast<Rv62Emulator*>(device.get()), nullptr);
    // The identity the host enumerates by: product 0x1178, version 0x0205.
    EXPECT_EQ(device->identity().productId, 0x1178);
    EXPECT_EQ(device->identity().versionNumber, 0x0205);
    EXPECT_EQ(dynamic_cast<Rv62Emulator*>(createSimDevice("RV84").get()), nullptr);
    EXPECT_EQ(dynamic_cast<Rv62Emulator&>(*device).model().usagePage, 0xFF19);
}

TEST_F(Rv62, FactoryMemoryReadsBackThroughTheWindowWithItsChecksums) {
    // Address 0 holds the active-profile word: profile 0 and its complement 0xFF.
    EXPECT_THAT(read(0, 2), ElementsAre(0, 0xFF));
    for (int p = 0; p < 5; ++p) {
        // Profile p's 116-byte settings sit at 0x10000 × (p + 1), with a checksum over the first
        // 114 bytes seeded with 0x4AB2.
        const std::vector<uint8_t> settings = read(0x10000 * (p + 1), 116);
        ASSERT_EQ(settings.size(), 116u);
        EXPECT_THAT(std::vector(settings.begin(), settings.begin() + 6),
                    ElementsAre(1, 0, 0, 1, 1, 0));
        // The twelfth nine-byte entry after the six-byte head, bytes 105 to 113.
        EXPECT_THAT(std::vector(settings.begin() + 6 + 9 * 11, settings.begin() + 6 + 9 * 12),
                    ElementsAre(0xFF, 0, 0, 0, 0, 1, 3, 0, 0));
        EXPECT_EQ(storedSum(settings, 114), Kb::checksum(std::span(settings).first(114), 0x4AB2));
    }
    // The colours at 0x41000 are three planes of 120 cells, one cell per position at row × 15 +
    // column, followed by a two-byte checksum at 360.
    const std::vector<uint8_t> colours = read(0x41000, 362);
    EXPECT_EQ(storedSum(colours, 360), Kb::checksum(std::span(colours).first(360), 0x4AB2));
    // Only the first plane has lit cells; the other two are all zero.
    std::set<size_t> red;
    for (size_t cell = 0; cell < 120; ++cell) {
        if (colours[cell] == 0xFF)
            red.insert(cell);
        EXPECT_EQ(colours[120 + cell], 0);
        EXPECT_EQ(colours[240 + cell], 0);
    }
    // W, A, S, D, the arrows and Esc at row x 15 + column.
    EXPECT_EQ(red, (std::set<size_t>{2 * 15 + 2, 3 * 15 + 1, 3 * 15 + 2, 6 * 15 + 3, 11, 15 + 11,
                                     30 + 11, 45 + 11, 6 * 15}));
    // Every key page holds "Button Off" and its checksum: 0x4AB2 + 7 + 77 + 1.
    for (uint32_t piece = 0; piece < 0x6800; piece += 2048) {
        // Each read takes 2048 bytes, which is eight 256-byte key pages; 0x6800 bytes make 104
        // pages.
        const std::vector<uint8_t> pages = read(0x22000 + piece, 2048);
        for (size_t at = 0; at < 2048; at += 256) {
            EXPECT_THAT(std::vector(pages.begin() + at, pages.begin() + at + 5),
                        ElementsAre(7, 77, 1, 0, 0));
            EXPECT_EQ(storedSum(pages, at + 254), 0x4B07);
        }
    }
    // The factory reads raised no firmware complaints.
    EXPECT_THAT(kb.anomalies(), IsEmpty());
}

TEST_F(Rv62, AReadAnswersTheWindowFromTheFirstDataByteAndZerosBehind) {
    std::vector<uint8_t> page = volumeUpPage();
    kb.setKeyPage(2, 20, page);
    // Slot 20 of profile 2 lies 4 × 256 past the start of its unit at 0x33000.
    ASSERT_TRUE(set(Kb::ReadWindowReport, header(0x33400, 256)));
    const auto longAnswer = get(Kb::LongPageReport, 2054);
    ASSERT_TRUE(longAnswer);
    EXPECT_TRUE(std::equal(page.begin(), page.end(), longAnswer->begin()));
    // The long answer carries the 256 requested bytes first and zeros after them.
    EXPECT_TRUE(std::all_of(longAnswer->begin() + 256, longAnswer->end(),
                            [](uint8_t b) { return b == 0; }));
    // Off the map a read sees erased memory, and the firmware says so.
    EXPECT_THAT(read(0x90000, 4), ElementsAre(0xFF, 0xFF, 0xFF, 0xFF));
    // A read that reaches off the map is noted once in the anomalies, in the firmware's words.
    EXPECT_THAT(kb.anomalies(), ElementsAre("read window 0x90000 4 reaches off the map"));
}

TEST_F(Rv62, WritesLandOnlyInTheUnitAnnouncedLast) {
    const std::vector<uint8_t> page = volumeUpPage();
    // Slot 20 of the third profile: its whole unit (slots 16 to 31), in two pieces.
    std::vector<uint8_t> unit(4096);
    for (size_t at = 0; at < unit.size(); at += 256) {
        const std::vector<uint8_t> content = at == 4 * 256 ? page : kb.factoryKeyPage();
        std::copy(content.begin(), content.end(), unit.begin() + at);
    }
    ASSERT_EQ(command(Kb::BeginWriteCommand), 64);
    // Announcing a unit erases it to 0xFF before any data arrives.
    ASSERT_TRUE(announce(0x33000));
    EXPECT_THAT(kb.keyPage(2, 16), ::testing::Each(0xFF)); // erased
    EXPECT_EQ(kb.keyPage(2, 15), kb.factoryKeyPage());     // the unit before is untouched
    // The two halves go through the long page report, each at its own address: 0x33000 and
    // 0x33800.
    ASSERT_TRUE(write(Kb::LongPageReport, 0x33000, std::span(unit).first(2048)));
    ASSERT_TRUE(write(Kb::LongPageReport, 0x33800, std::span(unit).subspan(2048)));
    EXPECT_EQ(kb.keyPage(2, 20), page);
    EXPECT_EQ(kb.keyPage(2, 31), kb.factoryKeyPage());

    // Refused: a unit not announced, a key page through the data report, too many bytes.
    EXPECT_FALSE(write(Kb::ShortPageReport, 0x34000, page));
    EXPECT_FALSE(write(Kb::ShortDataReport, 0x33000, page));
    ASSERT_TRUE(announce(0x40000));
    // 257 bytes is more than the short data report carries.
    EXPECT_FALSE(write(Kb::ShortDataReport, 0x40000, std::vector<uint8_t>(257)));
    // Settings of profile 3 and the active-profile word through the data report.
    std::vector<uint8_t> settings = kb.factorySettings();
    // Byte 5 of a settings record is the lighting mode, set to 9 here and resealed so the checksum
    // covers it.
    settings[5] = 9;
    kb.sealSettings(settings);
    // Profile 3's settings live at 0x10000 × 4 = 0x40000 and are written in one piece.
    ASSERT_TRUE(write(Kb::ShortDataReport, 0x40000, settings));
    EXPECT_EQ(kb.settings(3), settings);
    ASSERT_TRUE(announce(0));
    // The active-profile word at address 0: profile 3 and its complement 0xFC.
    ASSERT_TRUE(write(Kb::ShortDataReport, 0, std::vector<uint8_t>{3, 0xFC}));
    // Off the map: taken and ignored.
    ASSERT_TRUE(announce(0x90000));
    // An off-map unit is accepted and a write to it reports success, yet nothing is stored; both
    // are noted as anomalies.
    EXPECT_TRUE(write(Kb::ShortDataReport, 0x90000, std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(command(Kb::EndWriteCommand), 64); // closes the unit
    // With no unit open after the end of the write, the same settings write is refused.
    EXPECT_FALSE(write(Kb::ShortDataReport, 0x40000, settings));

    // The word and the settings written before the end have taken effect, so the keyboard now runs
    // profile 3.
    EXPECT_EQ(kb.activeWord(), (std::array<uint8_t, 2>{3, 0xFC}));
    EXPECT_EQ(kb.liveSettings(), settings);
    EXPECT_THAT(
        kb.anomalies(),
        ElementsAre("write 0x34000 256: outside the announced unit (0x33000), refused",
                    "write 0x33000 256: key pages go through 42 / 44, other blocks through 43 / "
                    "45; refused",
                    "write 0x40000 257: longer than the report carries, refused",
                    "unit 0x90000 off the map", "write 0x90000 2: off the map, ignored",
                    "write 0x40000 116: outside the announced unit (none), refused"));

    // The memory travels whole into a keyboard powered up later.
    Rv62Emulator later;
    // The image carries the pages, the settings and the active word; a 10-byte image is refused
    // below.
    ASSERT_TRUE(later.restoreMemory(kb.memoryImage()));
    EXPECT_EQ(later.keyPage(2, 20), page);
    EXPECT_EQ(later.liveSettings(), settings);
    EXPECT_FALSE(later.restoreMemory(std::vector<uint8_t>(10)));
}

TEST_F(Rv62, ReadyByteWaitsAfterMemoryCommandsAndPreviews) {
    // From here on, two busy polls follow every memory command and preview.
    kb.setNotReadyPolls(2);
    EXPECT_THAT(polls(1), ElementsAre(1)); // nothing asked yet
    ASSERT_TRUE(set(Kb::ReadWindowReport, header(0x10000, 116)));
    EXPECT_THAT(polls(3), ElementsAre(0, 0, 1));
    ASSERT_TRUE(set(Kb::SettingsReport, kb.factorySettings()));
    EXPECT_THAT(polls(3), ElementsAre(0, 0, 1));
    ASSERT_TRUE(set(Kb::ColourPreviewReport, {}, 360));
    EXPECT_THAT(polls(3), ElementsAre(0, 0, 1));

    // One unit answers differently once; the usual count before and after.
    kb.setNotReadyPollsOnce(Kb::UnitReport, 0x33000, 4);
    ASSERT_TRUE(announce(0x32000));
    EXPECT_THAT(polls(3), ElementsAre(0, 0, 1));
    ASSERT_TRUE(announce(0x33000));
    EXPECT_THAT(polls(5), ElementsAre(0, 0, 0, 0, 1));
    ASSERT_TRUE(announce(0x33000));
    EXPECT_THAT(polls(3), ElementsAre(0, 0, 1));
    // 2 for the window, 2 for the settings, 2 for the colour preview, and 2 + 4 + 2 for the three
    // announces: 14 in all.
    EXPECT_EQ(kb.notReadyAnswers(), 14);

    // The next long page write, at any address, is never acknowledged.
    kb.setNotReadyPollsOnce(Kb::LongPageReport, Kb::AnyAddress, Kb::NeverReady);
    ASSERT_TRUE(write(Kb::LongPageReport, 0x33000, std::vector<uint8_t>(2048, 0)));
    EXPECT_THAT(polls(10), ::testing::Each(0));

    SimFaults faults;
    // The neverReady fault keeps every poll busy even with no busy polls configured.
    faults.neverReady = true;
    kb.setFaults(faults);
    kb.setNotReadyPolls(0);
    ASSERT_TRUE(announce(0x33000));
    EXPECT_THAT(polls(3), ElementsAre(0, 0, 0));
}

struct LayoutCase {
    // The layout number as the layout report encodes it.
    uint8_t index;
    uint8_t backslashCode; // entry - 1 of the backslash key
    bool hasNonUs;
    bool hasAbnt2Keys;
};

TEST_F(Rv62, LayoutReportsDescribeEachForm) {
    const LayoutCase cases[] = {
        {0, code(14, 2), false, false}, // US, ANSI
        {1, code(14, 3), true, false},  // UK, ISO: the backslash on the Enter row
        {4, code(14, 3), true, true},   // BR, ABNT2
        {7, code(14, 3), true, false},  // GERMAN, ISO
        {9, code(14, 2), false, false}, // past the list: built as US
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(int(c.index));
        kb.setLayoutIndex(c.index);
        // Byte 6 of the layout report is 0x81 with the index shifted left by two: BR, index 4,
        // gives 0x81 | 0x10 = 0x91. Index 9 still shows 0xA5 even though its keys are built as US.
        EXPECT_THAT(get(Kb::LayoutReport, 7).value_or(std::vector<uint8_t>{}),
                    ElementsAre(0x06, 0x15, 8, 15, 8, 16, 0x81 | c.index << 2));
        const std::vector<uint8_t> codes = get(Kb::KeyCodeReport, 256).value();
        const std::vector<uint8_t> slots = get(Kb::KeySlotReport, 256).value();
        // Key code entries are code + 1, with 0 for a key the form lacks.
        EXPECT_EQ(codes[CapsLockKey], 3 + 1);
        EXPECT_EQ(codes[NumLockKey], 107 + 1);
        EXPECT_EQ(codes[ScrollLockKey], 86 + 1);
        EXPECT_EQ(codes[BackslashKey], c.backslashCode + 1);
        EXPECT_EQ(codes[NonUsBackslashKey], c.hasNonUs ? code(11, 4) + 1 : 0);
        EXPECT_EQ(codes[K56Key], c.hasAbnt2Keys ? code(13, 4) + 1 : 0);
        EXPECT_EQ(codes[K107Key], c.hasAbnt2Keys ? code(3, 7) + 1 : 0);
        // Keys without a key page: Fn, the media keys, the form's extra keys.
        EXPECT_EQ(codes[FnKey], code(5, 5) + 1);
        EXPECT_EQ(codes[MuteKey], code(15, 0) + 1); // column 15: no LED
        // Keys without a key page have slot 0.
        for (int element : {FnKey, MuteKey, NonUsBackslashKey, K56Key, K107Key})
            EXPECT_EQ(slots[size_t(element)], 0) << element;
        // Every form holds the 104 key pages once each, codes never twice.
        std::multiset<uint8_t> slotEntries;
        std::set<uint8_t> codeEntries;
        size_t keys = 0;
        for (size_t j = 0; j < 121; ++j) {
            if (slots[j])
                slotEntries.insert(slots[j]);
            if (codes[j]) {
                ++keys;
                codeEntries.insert(codes[j]);
            }
        }
        // Slots 1 to 104 each appear once, so key pages map one to one onto the keys that have
        // them.
        EXPECT_EQ(slotEntries.size(), 104u);
        EXPECT_EQ(std::set<uint8_t>(slotEntries.begin(), slotEntries.end()).size(), 104u);
        EXPECT_EQ(*slotEntries.begin(), 1);
        EXPECT_EQ(*slotEntries.rbegin(), 104);
        EXPECT_EQ(codeEntries.size(), keys);
        // 110 keys on ANSI, 111 with the ISO key, and 113 on ABNT2 with its two extra keys.
        EXPECT_EQ(keys, 110u + c.hasNonUs + 2 * c.hasAbnt2Keys);
        // The key matrix: 8 rows of 16 columns, a key's code at column + 16 x row.
        const std::vector<uint8_t> matrix = get(Kb::KeyMatrixReport, 256).value();
        // Num Lock's cell, column 13 of row 3, holds its code 107; the cell of an absent key holds
        // 0xFF.
        EXPECT_EQ(matrix[13 + 16 * 3], 107);
        EXPECT_EQ(matrix[11 + 16 * 4], c.hasNonUs ? code(11, 4) : 0xFF);
        EXPECT_EQ(matrix[15], code(15, 0));
        // Column 15 of row 7 has no key. Past the 128 cells of the matrix, the report is zero.
        EXPECT_EQ(matrix[15 + 16 * 7], 0xFF);
        EXPECT_TRUE(
            std::all_of(matrix.begin() + 128, matrix.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST_F(Rv62, OddLayoutBytesAreTheFirmwaresToSend) {
    kb.setLayoutIndex(3);
    // With the memory protocol off, layout byte 6 loses its 0x81 bits: 3 << 2 = 12.
    kb.setMemoryProtocol(false);
    EXPECT_EQ(kb.layoutReport()[6], 3 << 2);
    // Without the memory protocol the memory reports stall.
    EXPECT_FALSE(set(Kb::ReadWindowReport, header(0x10000, 116)));
    EXPECT_FALSE(get(Kb::LongPageReport, 2054));
    EXPECT_FALSE(announce(0x10000));
    // There is one anomaly per refused memory request.
    EXPECT_EQ(kb.anomalies().size(), 3u);
    kb.setLayoutReport(std::array<uint8_t, 7>{0, 0, 8, 40, 8, 16, 0x81 | 15 << 2});
    // 0x81 | 15 << 2 = 0xBD, sent exactly as planted.
    EXPECT_THAT(get(Kb::LayoutReport, 7).value(), ElementsAre(0, 0, 8, 40, 8, 16, 0xBD));
    kb.setKeyCodeEntry(0, 255); // code 254
    kb.setKeyCodeEntry(1, 0);   // code 255, or none
    kb.setKeySlotEntry(2, 105);
    kb.setKeySlotEntry(3, 0);
    // The tables return the raw planted entries without adjusting them.
    const std::vector<uint8_t> codes = kb.keyCodeTable();
    const std::vector<uint8_t> slots = kb.keySlotTable();
    EXPECT_THAT(std::vector(codes.begin(), codes.begin() + 2), ElementsAre(255, 0));
    EXPECT_THAT(std::vector(slots.begin() + 2, slots.begin() + 4), ElementsAre(105, 0));
    // The version number can be changed and shows in the identity.
    kb.setVersionNumber(0x0105);
    EXPECT_EQ(kb.identity().versionNumber, 0x0105);
}

TEST_F(Rv62, LedFrameShowsTheLiveLighting) {
    // One plane is 8 rows of 15 cells. The frame is three planes, red first and blue third by the
    // Num Lock checks below, padded with zeros to 768 bytes.
    constexpr size_t Plane = 8 * 15;
    const auto frame = [&] {
        const auto answer = get(Kb::LedFrameReport, 768).value();
        EXPECT_TRUE(std::all_of(answer.begin() + 3 * Plane, answer.end(),
                                [](uint8_t b) { return b == 0; }));
        return std::vector(answer.begin(), answer.begin() + 3 * Plane);
    };
    // Cell indices are row × 15 + column: Num Lock at row 3, column 13 is cell 58.
    const size_t numLock = 13 + 15 * 3;
    const size_t w = 2 + 15 * 2;
    const size_t nonUs = 11 + 15 * 4; // no key on an ANSI board
    // Mode 0, red, on every key.
    std::vector<uint8_t> lit = frame();
    EXPECT_EQ(lit[numLock], 0xFF);
    EXPECT_EQ(lit[nonUs], 0);
    EXPECT_EQ(std::count(lit.begin(), lit.begin() + Plane, 0xFF), 105); // every lit key

    // Mode 9: each key its own colour, from memory, then from a preview.
    std::vector<uint8_t> settings = kb.factorySettings();
    settings[5] = 9;
    kb.sealSettings(settings);
    kb.setSettings(0, settings);
    lit = frame();
    // In mode 9 each cell takes its stored colour, and in the factory colours W is red while Num
    // Lock is dark.
    EXPECT_EQ(lit[w], 0xFF);
    EXPECT_EQ(lit[numLock], 0);
    // A colour preview is 360 bytes of three 120-cell planes; index 240 + 58 puts blue on Num
    // Lock.
    std::vector<uint8_t> planes(360, 0);
    planes[240 + 3 * 15 + 13] = 0x80; // Num Lock blue
    ASSERT_EQ(command(Kb::BeginPreviewCommand), 64);
    ASSERT_TRUE(set(Kb::ColourPreviewReport, planes));
    // The end command carries two extra bytes, 01 00 here.
    ASSERT_EQ(command(Kb::EndPreviewCommand, {0x01, 0x00}), 64);
    lit = frame();
    EXPECT_EQ(lit[2 * Plane + numLock], 0x80);
    EXPECT_EQ(lit[w], 0);
    // The preview shows without writing the stored colours.
    EXPECT_EQ(kb.colours(0), kb.factoryColours());

    // Lighting off: dark.
    settings[0] = 0;
    kb.setSettings(0, settings);
    // Dropping the preview brings back memory, whose lighting byte 0 is now 0, so every cell is
    // dark.
    ASSERT_EQ(command(Kb::DropPreviewCommand), 64);
    EXPECT_THAT(frame(), ::testing::Each(0));
}

TEST_F(Rv62, CommandsEchoAndTheStatusIsCommandOnesEcho) {
    ASSERT_EQ(command(Kb::BeginWriteCommand), 64);
    ASSERT_EQ(command(Kb::StatusCommand), 64);
    ASSERT_EQ(command(Kb::ResetCommand), 64);
    const auto reports = inputs();
    ASSERT_EQ(reports.size(), 3u);
    for (const auto& report : reports) {
        EXPECT_EQ(report.size(), 64u);
        EXPECT_EQ(report[0], Kb::IoReportId);
    }
    // Each command is echoed in a 64-byte input report: byte 1 holds the command code and byte 2
    // is zero for these.
    EXPECT_THAT(std::vector(reports[0].begin() + 1, reports[0].begin() + 3), ElementsAre(2, 0));
    EXPECT_THAT(std::vector(reports[1].begin() + 1, reports[1].begin() + 3), ElementsAre(1, 0));
    // The reset command, 113, echoes too.
    EXPECT_EQ(reports[2][1], 113);
    EXPECT_THAT(kb.commands(), ElementsAre(2, 1, 113));

    SimFaults faults;
    // An unanswered command is accepted but queues nothing.
    faults.unansweredCommands = {Kb::BeginWriteCommand};
    kb.setFaults(faults);
    ASSERT_EQ(command(Kb::BeginWriteCommand), 64);
    EXPECT_THAT(inputs(), IsEmpty());
}

TEST_F(Rv62, TheKeyboardsOwnKeysChangeMemoryAndSayWhat) {
    // Each own-key action changes profile 2's record and queues one report. The profile change
    // gives a status; the lighting key and the setting change each give a settings-changed report.
    kb.userSelectsProfile(2);
    kb.userPressesLightingKey();
    kb.userChangesSetting(4, 8);
    kb.sendStatus(9);
    const auto reports = inputs();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_THAT(std::vector(reports[0].begin() + 1, reports[0].begin() + 3), ElementsAre(1, 2));
    EXPECT_EQ(reports[1][1], Kb::SettingsChangedCode);
    EXPECT_EQ(reports[2][1], Kb::SettingsChangedCode);
    EXPECT_THAT(std::vector(reports[3].begin() + 1, reports[3].begin() + 3), ElementsAre(1, 9));
    EXPECT_EQ(kb.activeWord(), (std::array<uint8_t, 2>{2, 0xFD}));
    const std::vector<uint8_t> settings = kb.settings(2);
    // The lighting key moved the mode from 0 to 1, and byte 4 holds 8 from userChangesSetting.
    EXPECT_EQ(settings[5], 1);
    EXPECT_EQ(settings[4], 8);
    EXPECT_EQ(storedSum(settings, 114), Kb::checksum(std::span(settings).first(114), 0x4AB2));
    EXPECT_EQ(kb.settings(0), kb.factorySettings());
    // The settings report answers with the active profile's record.
    EXPECT_EQ(get(Kb::SettingsReport, 116), settings);
    ASSERT_EQ(command(Kb::StatusCommand), 64);
    // Status byte 2 names the active profile, 2.
    EXPECT_EQ(inputs().at(0)[2], 2);
}

TEST_F(Rv62, PreviewsRunUntilDroppedWithoutTouchingMemory) {
    std::vector<uint8_t> preview = kb.factorySettings();
    preview[5] = 4;
    ASSERT_EQ(command(Kb::BeginPreviewCommand), 64);
    EXPECT_TRUE(kb.previewOpen());
    ASSERT_TRUE(set(Kb::SettingsReport, preview));
    // The end command's two bytes are kept for the test to read back.
    ASSERT_EQ(command(Kb::EndPreviewCommand, {0x02, 0x01}), 64);
    EXPECT_FALSE(kb.previewOpen());
    EXPECT_TRUE(kb.previewShown());
    EXPECT_EQ(kb.lastEndPreviewBytes(), (std::array<uint8_t, 2>{2, 1}));
    // While a preview is shown, the settings report answers with the preview, not with memory.
    EXPECT_EQ(get(Kb::SettingsReport, 116), preview);
    EXPECT_EQ(kb.settings(0), kb.factorySettings());

    ASSERT_EQ(command(Kb::DropPreviewCommand), 64);
    EXPECT_FALSE(kb.previewShown());
    EXPECT_EQ(get(Kb::SettingsReport, 116), kb.factorySettings());
    // Dropping ends the show, but the last preview stays recorded.
    EXPECT_EQ(kb.lastSettingsPreview(), preview);
    EXPECT_THAT(kb.anomalies(), IsEmpty());

    // A preview outside 33 / 34 still shows, and is noted; the end of a write drops it.
    ASSERT_TRUE(set(Kb::ColourPreviewReport, {}, 360));
    EXPECT_TRUE(kb.previewShown());
    // The end of a write drops the preview too.
    ASSERT_EQ(command(Kb::EndWriteCommand), 64);
    EXPECT_FALSE(kb.previewShown());
    EXPECT_THAT(kb.anomalies(), ElementsAre("colour preview outside commands 33 to 34"));

    ASSERT_TRUE(set(Kb::MacroIndicatorReport, {1}));
    ASSERT_TRUE(set(Kb::TickReport, {0x78, 0x56, 0x34, 0x12}));
    // Twelve indicator bytes are planted and read back as set.
    kb.setIndicators({0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10});
    EXPECT_EQ(kb.macroIndicator(), 1);
    EXPECT_EQ(kb.lastTick(), 0x12345678);
    EXPECT_THAT(get(Kb::IndicatorReport, 12).value(),
                ElementsAre(0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10));
}

TEST_F(Rv62, DescribeGivesOneLinePerTransfer) {
    // Logging starts here; describe turns each transfer into one line.
    kb.recordTransfers({}, true);
    command(Kb::StatusCommand);
    get(Kb::LayoutReport, 7);
    read(0x10000, 116);
    get(Kb::ReadyReport, 1);
    command(Kb::BeginWriteCommand);
    announce(0x33000);
    write(Kb::LongPageReport, 0x33000, std::vector<uint8_t>(2048));
    announce(0x11000);
    write(Kb::LongDataReport, 0x11000, kb.factoryColours());
    command(Kb::BeginPreviewCommand);
    set(Kb::SettingsReport, kb.factorySettings());
    set(Kb::ColourPreviewReport, {}, 360);
    command(Kb::EndPreviewCommand, {0x02, 0x01});
    set(Kb::MacroIndicatorReport, {1});
    set(Kb::TickReport, {1, 0, 0, 0});
    // Commands are logged in decimal but their input echo in hex, so command 33 gives input 21 and
    // command 34 gives input 22. A window read logs the window set and one long get; the ready
    // poll is logged as a get of its own.
    EXPECT_THAT(Kb::describe(kb.transfers()),
                ElementsAre("command 1", "input 01", "get 10", "set 40 0x10000 116", "get 44",
                            "get 16", "command 2", "input 02", "set 46 0x33000",
                            "set 42 0x33000 2048", "set 46 0x11000", "set 43 0x11000 362",
                            "command 33", "input 21", "set 14", "set 20", "command 34 02 01",
                            "input 22", "set 19 01", "set 3F"));
}

} // namespace
} // namespace kovrant::sim
