// The RV84 family's emulators on the wire, where they differ from the RV62: the three
// variants' sizes, seeds, factory lighting per profile, kilobyte pieces, layouts and key
// tables; then what tests can set on any keyboard of the engine: LED columns past 16,
// queued LED frames, indicator colours.
#include "sim/rv84/Rv84Emulator.h"

#include "KeyboardWire.h"
#include "sim/SimCatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace kovrant::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kb = KeyboardEmulator;

// Key elements the tests look at, by their place in the key tables: the macro keys
// first, then "KEY_ESC" to "KEY_MUTE" from 5, then the family's own keys from 115.
constexpr int M1Key = 0;
constexpr int EscKey = 5;
constexpr int ScrollLockKey = 5 + 14;
constexpr int NumLockKey = 5 + 33;
constexpr int BackslashKey = 5 + 50;
constexpr int CapsLockKey = 5 + 58;
constexpr int LWinKey = 5 + 92;
constexpr int FnKey = 5 + 96;
constexpr int NonUsBackslashKey = 5 + 105;
constexpr int WinLockKey = 5 + 107;
constexpr int MuteKey = 5 + 109;
constexpr int StopKey = 119;
constexpr int LedLogo2Key = 126;
constexpr int K56Key = 127;

constexpr uint8_t code(int column, int row) {
    return uint8_t(column << 3 | row);
}

// Colour block cell of a matrix code: row x 16 + column.
constexpr size_t cell(uint8_t code) {
    return size_t(code & 7) * 16 + size_t(code >> 3);
}

struct Variant {
    const char* name;
    const KeyboardSimModel& (*table)();
    uint16_t productId;
    uint16_t seed;
    std::vector<KeyForm> layoutForms; // by layout index
};

const Variant Variants[] = {
    {"RV84", rv84SimModel, 0x1160, 0x4A99, {AnsiForm, AnsiForm, IsoForm, Abnt2Form}},
    {"RV84-1", rv84v1SimModel, 0x1227, 0x4B5F, {AnsiForm, IsoForm, IsoForm, IsoForm}},
    {"RV84-2", rv84v2SimModel, 0x1228, 0x4B60, {IsoForm, IsoForm}},
};

class Rv84Variant : public ::testing::TestWithParam<Variant>, protected KeyboardWire<Rv84Emulator> {
protected:
    Rv84Variant()
        : KeyboardWire(GetParam().table()) {}
    uint16_t seed() const { return GetParam().seed; }
};

TEST_P(Rv84Variant, CatalogueHandsOutTheVariantWithTheFamilysReportSizes) {
    const auto device = createSimDevice(GetParam().name);
    const auto* keyboard = dynamic_cast<Rv84Emulator*>(device.get());
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(&keyboard->table(), &GetParam().table());
    EXPECT_EQ(keyboard->identity().productId, GetParam().productId);
    std::map<uint8_t, uint16_t> sizes;
    for (const SimFeatureReport& report : keyboard->model().features)
        sizes[report.id] = report.bytes;
    EXPECT_EQ(sizes[0x14], 119);
    EXPECT_EQ(sizes[0x20], 384);
    EXPECT_EQ(sizes[0x42], 1030);
    EXPECT_EQ(sizes[0x43], 1030);
    EXPECT_EQ(sizes[0x44], 262);
    EXPECT_EQ(sizes[0x45], 262);
    EXPECT_EQ(sizes[0x13], 768);
    EXPECT_EQ(sizes[0x18], 12);
}

TEST_P(Rv84Variant, FactoryMemoryLightsEachProfileInItsOwnColour) {
    struct Profile {
        uint8_t mode;
        std::array<uint8_t, 3> colour;
        size_t litKeys;
    };
    const Profile profiles[] = {{1, {0xFF, 0, 0}, 9},
                                {5, {0xFF, 0xFF, 0}, 25},
                                {6, {0, 0, 0xFF}, 23},
                                {8, {0, 0xFF, 0}, 37},
                                {11, {0xFF, 0, 0xFF}, 23}};
    EXPECT_THAT(read(0, 2), ElementsAre(0, 0xFF));
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        const auto [r, g, b] = profiles[p].colour;
        const std::vector<uint8_t> settings = read(0x10000 * (p + 1), 119);
        ASSERT_EQ(settings.size(), 119u);
        EXPECT_THAT(std::vector(settings.begin(), settings.begin() + 9),
                    ElementsAre(1, 0, 0, 1, 1, profiles[p].mode, r, g, b));
        for (int mode = 0; mode < 12; ++mode) {
            const uint8_t random = p == 0 && mode == 1 ? 0 : 1;
            const auto record = settings.begin() + 9 + 9 * mode;
            EXPECT_THAT(std::vector(record, record + 9),
                        ElementsAre(r, g, b, random, 0, 1, 3, 0, 0))
                << mode;
        }
        EXPECT_EQ(storedSum(settings, 117), Kb::checksum(std::span(settings).first(117), seed()));

        const std::vector<uint8_t> colours = read(0x10000 * p + 0x11000, 386);
        ASSERT_EQ(colours.size(), 386u);
        EXPECT_EQ(storedSum(colours, 384), Kb::checksum(std::span(colours).first(384), seed()));
        size_t lit = 0;
        for (size_t at = 0; at < 128; ++at) {
            const std::array<uint8_t, 3> rgb{colours[at], colours[128 + at], colours[256 + at]};
            if (rgb != std::array<uint8_t, 3>{}) {
                EXPECT_EQ(rgb, profiles[p].colour) << at;
                ++lit;
            }
        }
        EXPECT_EQ(lit, profiles[p].litKeys);
        if (p == 0) { // W, A, S, D, the arrows, Esc
            for (int key : {0x1B, 0x13, 0x1A, 0x26, 0x60, 0x62, 0x61, 0x63, 0x0E})
                EXPECT_EQ(colours[cell(uint8_t(key))], 0xFF) << key;
        }

        // 0x7200 bytes of "Button Off" pages: 28 kilobyte pieces and one of 512.
        for (uint32_t piece = 0; piece < 0x7200; piece += 1024) {
            const uint16_t length = uint16_t(std::min<uint32_t>(1024, 0x7200 - piece));
            const std::vector<uint8_t> pages = read(0x10000 * p + 0x12000 + piece, length);
            ASSERT_EQ(pages.size(), length);
            for (size_t at = 0; at < length; at += 256) {
                EXPECT_THAT(std::vector(pages.begin() + at, pages.begin() + at + 5),
                            ElementsAre(7, 77, 1, 0, 0));
                EXPECT_EQ(storedSum(pages, at + 254), uint16_t(seed() + 7 + 77 + 1));
            }
        }
        EXPECT_EQ(kb.factorySettings(p), settings);
        EXPECT_EQ(kb.factoryColours(p), colours);
    }
    EXPECT_THAT(read(0x10000 * 4 + 0x12000 + 0x7200, 1), ElementsAre(0xFF)); // past page 113
    EXPECT_THAT(kb.anomalies(), ElementsAre("read window 0x59200 1 reaches off the map"));
}

TEST_P(Rv84Variant, MemoryTravelsInPiecesOfAKilobyteOrAQuarter) {
    // The last unit of the third profile's key pages: slots 112 and 113, 512 bytes.
    std::vector<uint8_t> pages(512);
    for (size_t at = 0; at < pages.size(); ++at)
        pages[at] = uint8_t(at * 7 + 1);
    ASSERT_EQ(command(Kb::BeginWriteCommand), 64);
    ASSERT_TRUE(announce(0x39000));
    ASSERT_TRUE(write(Kb::ShortPageReport, 0x39000, std::span(pages).first(256)));
    ASSERT_TRUE(write(Kb::ShortPageReport, 0x39100, std::span(pages).subspan(256)));
    EXPECT_EQ(kb.keyPage(2, 113), std::vector(pages.begin() + 256, pages.end()));
    EXPECT_EQ(read(0x39000, 512), pages);

    // A kilobyte of pages through 0x42, answered from the report's first data byte.
    std::vector<uint8_t> kilobyte(1024);
    for (size_t at = 0; at < kilobyte.size(); ++at)
        kilobyte[at] = uint8_t(at * 3 + 5);
    ASSERT_TRUE(announce(0x32000));
    ASSERT_TRUE(write(Kb::LongPageReport, 0x32400, kilobyte));
    EXPECT_EQ(kb.memory(0x32400, 1024), kilobyte);
    ASSERT_TRUE(set(Kb::ReadWindowReport, header(0x32400, 1024)));
    const auto answer = get(Kb::LongPageReport, 1030);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(std::equal(kilobyte.begin(), kilobyte.end(), answer->begin()));
    EXPECT_THAT(std::vector(answer->begin() + 1024, answer->end()), ::testing::Each(0));

    // The colour block through 0x43, the settings block through 0x45.
    std::vector<uint8_t> colours = kb.factoryColours(2);
    colours[cell(code(15, 7))] = 0x42;
    kb.sealColours(colours);
    ASSERT_TRUE(announce(0x31000));
    ASSERT_TRUE(write(Kb::LongDataReport, 0x31000, colours));
    std::vector<uint8_t> settings = kb.factorySettings(3);
    settings[5] = 9;
    kb.sealSettings(settings);
    ASSERT_TRUE(announce(0x40000));
    ASSERT_TRUE(write(Kb::ShortDataReport, 0x40000, settings));
    EXPECT_EQ(read(0x31000, 386), colours);
    EXPECT_EQ(kb.settings(3), settings);
    EXPECT_THAT(kb.anomalies(), IsEmpty());

    // What 1030 bytes cannot carry, and the RV62's 2048-byte reads, are not taken.
    ASSERT_TRUE(announce(0x33000));
    std::vector<uint8_t> tooLong = header(0x33000, 1025);
    tooLong.resize(1030, 0);
    EXPECT_FALSE(set(Kb::LongPageReport, tooLong));
    ASSERT_TRUE(set(Kb::ReadWindowReport, header(0x33000, 2048)));
    ASSERT_TRUE(get(Kb::LongPageReport, 1030));
    EXPECT_THAT(kb.anomalies(),
                ElementsAre("write 0x33000 1025: longer than the report carries, refused",
                            "read of 2048 bytes through get 42: only 1024 answered"));
}

TEST_P(Rv84Variant, LayoutReportsFollowTheVariantsLayoutsAndOneBoard) {
    const std::vector<KeyForm>& forms = GetParam().layoutForms;
    std::vector<uint8_t> indexes;
    for (size_t index = 0; index < forms.size(); ++index)
        indexes.push_back(uint8_t(index));
    indexes.push_back(uint8_t(forms.size())); // the first index past the table
    indexes.push_back(15);
    for (uint8_t index : indexes) {
        SCOPED_TRACE(int(index));
        // Outside the table the keyboard reports the index and is built as layout 0.
        const KeyForm form = index < forms.size() ? forms[index] : forms.front();
        const bool iso = form != AnsiForm;
        kb.setLayoutIndex(index);
        EXPECT_THAT(get(Kb::LayoutReport, 7).value(),
                    ElementsAre(0x06, 0x15, 8, 16, 8, 16, 0x81 | index << 2));
        const std::vector<uint8_t> codes = get(Kb::KeyCodeReport, 256).value();
        const std::vector<uint8_t> slots = get(Kb::KeySlotReport, 256).value();
        EXPECT_EQ(codes[CapsLockKey], 11 + 1);
        EXPECT_EQ(codes[NumLockKey], 115 + 1);
        EXPECT_EQ(codes[ScrollLockKey], 94 + 1);
        EXPECT_EQ(codes[LWinKey], 6 + 1);
        EXPECT_EQ(codes[WinLockKey], 0);
        EXPECT_EQ(codes[EscKey], 0x0E + 1);
        EXPECT_EQ(codes[M1Key], 0 + 1);
        EXPECT_EQ(codes[BackslashKey], (iso ? code(15, 3) : code(15, 2)) + 1);
        EXPECT_EQ(codes[NonUsBackslashKey], iso ? code(12, 4) + 1 : 0);
        EXPECT_EQ(codes[K56Key], form == Abnt2Form ? code(14, 4) + 1 : 0);
        EXPECT_EQ(codes[LedLogo2Key], code(14, 7) + 1);
        // Pages: the macro keys, the Windows key and the media keys have one; Fn, the
        // lighting keys, the logo LEDs and the form's extra keys none.
        EXPECT_EQ(slots[M1Key], 1);
        EXPECT_NE(slots[LWinKey], 0);
        EXPECT_NE(slots[MuteKey], 0);
        EXPECT_NE(slots[StopKey], 0);
        for (int element : {FnKey, LedLogo2Key, NonUsBackslashKey, K56Key, WinLockKey})
            EXPECT_EQ(slots[size_t(element)], 0) << element;
        std::multiset<uint8_t> slotEntries;
        std::set<uint8_t> codeEntries;
        size_t keys = 0;
        for (size_t j = 0; j < 256; ++j) {
            if (slots[j])
                slotEntries.insert(slots[j]);
            if (codes[j]) {
                ++keys;
                codeEntries.insert(codes[j]);
            }
        }
        // Every form holds the 114 pages once each and never a code twice.
        EXPECT_EQ(slotEntries.size(), 114u);
        EXPECT_EQ(std::set<uint8_t>(slotEntries.begin(), slotEntries.end()).size(), 114u);
        EXPECT_EQ(*slotEntries.rbegin(), 114);
        EXPECT_EQ(codeEntries.size(), keys);
        EXPECT_EQ(keys, 123u + iso + (form == Abnt2Form));
        const std::vector<uint8_t> matrix = get(Kb::KeyMatrixReport, 256).value();
        EXPECT_EQ(matrix[0], 0);             // M1
        EXPECT_EQ(matrix[0 + 16 * 6], 6);    // the Windows key
        EXPECT_EQ(matrix[14 + 16 * 3], 115); // Num Lock
        EXPECT_EQ(matrix[2 + 16 * 5], 0xFF); // no key
        EXPECT_EQ(matrix[12 + 16 * 4], iso ? code(12, 4) : 0xFF);
    }
}

TEST_P(Rv84Variant, PreviewsCarryTheFamilysBlocks) {
    std::vector<uint8_t> settings = kb.factorySettings(0);
    settings[5] = 9;
    kb.sealSettings(settings);
    std::vector<uint8_t> planes(384, 0);
    planes[256 + cell(115)] = 0x80;   // Num Lock blue
    planes[cell(code(15, 6))] = 0x40; // N3, the last column, red
    ASSERT_EQ(command(Kb::BeginPreviewCommand), 64);
    ASSERT_TRUE(set(Kb::SettingsReport, settings));
    ASSERT_TRUE(set(Kb::ColourPreviewReport, planes));
    ASSERT_EQ(command(Kb::EndPreviewCommand, {0x80, 0x00}), 64);
    EXPECT_EQ(get(Kb::SettingsReport, 119), settings);
    EXPECT_EQ(kb.liveColourPlanes(), planes);
    EXPECT_EQ(kb.lastEndPreviewBytes(), (std::array<uint8_t, 2>{0x80, 0}));
    // The frame shows each key its cell: column + 16 x row.
    const std::vector<uint8_t> frame = get(Kb::LedFrameReport, 768).value();
    EXPECT_EQ(frame[2 * 128 + 14 + 16 * 3], 0x80);
    EXPECT_EQ(frame[15 + 16 * 6], 0x40);
    EXPECT_EQ(std::count_if(frame.begin(), frame.end(), [](uint8_t b) { return b != 0; }), 2);
    EXPECT_EQ(kb.colours(0), kb.factoryColours(0));
}

INSTANTIATE_TEST_SUITE_P(Family, Rv84Variant, ::testing::ValuesIn(Variants),
                         [](const ::testing::TestParamInfo<Variant>& variant) {
                             std::string name = variant.param.name;
                             std::erase(name, '-');
                             return name;
                         });

class Rv84 : public ::testing::Test, protected KeyboardWire<Rv84Emulator> {};

TEST_F(Rv84, LedColumnsPastSixteenWidenTheFrame) {
    kb.setLedColumns(20);
    kb.setKeyCodeEntry(EscKey, code(18, 1) + 1);
    EXPECT_EQ(get(Kb::LayoutReport, 7).value()[3], 20);
    // Profile 1 breathes red on every key; 8 rows of 20 columns, then zeros.
    const std::vector<uint8_t> frame = get(Kb::LedFrameReport, 768).value();
    constexpr size_t Plane = 8 * 20;
    EXPECT_EQ(frame[18 + 20 * 1], 0xFF);      // Esc, moved past column 16
    EXPECT_EQ(frame[1 + 20 * 6], 0);          // where Esc was
    EXPECT_EQ(frame[14 + 20 * 3], 0xFF);      // Num Lock
    EXPECT_EQ(frame[Plane + 14 + 20 * 3], 0); // no green
    EXPECT_EQ(std::count(frame.begin(), frame.begin() + Plane, 0xFF), 123);
    EXPECT_THAT(std::vector(frame.begin() + 3 * Plane, frame.end()), ::testing::Each(0));
    // The key matrix stays 16 columns wide: Esc has no cell in it now.
    const std::vector<uint8_t> matrix = get(Kb::KeyMatrixReport, 256).value();
    EXPECT_EQ(matrix[1 + 16 * 6], 0xFF);
    EXPECT_EQ(std::count(matrix.begin(), matrix.end(), code(18, 1)), 0);

    // 40 columns do not fit the report: 32, the frame filling all 768 bytes.
    kb.setLedColumns(40);
    EXPECT_EQ(kb.layoutReport()[3], 32);
    EXPECT_EQ(kb.ledFrame().size(), 768u);
    EXPECT_EQ(kb.ledFrame()[18 + 32 * 1], 0xFF);
}

TEST_F(Rv84, QueuedFramesAnswerInOrderThenTheLiveFrameAgain) {
    std::vector<uint8_t> lit(384, 0);
    lit[3 + 16 * 3] = 0xFF; // S
    const std::vector<uint8_t> dark(384, 0);
    kb.queueLedFrames({lit, dark});
    EXPECT_EQ(kb.ledFrame()[3 + 16 * 3], 0xFF); // the accessor shows the live frame
    std::vector<uint8_t> first = get(Kb::LedFrameReport, 768).value();
    EXPECT_THAT(std::vector(first.begin() + 384, first.end()), ::testing::Each(0));
    first.resize(384);
    EXPECT_EQ(first, lit);
    EXPECT_THAT(get(Kb::LedFrameReport, 768).value(), ::testing::Each(0));
    const std::vector<uint8_t> live = get(Kb::LedFrameReport, 768).value();
    EXPECT_EQ(std::vector(live.begin(), live.begin() + 384), kb.ledFrame());
    EXPECT_EQ(std::count(live.begin(), live.begin() + 128, 0xFF), 123);
}

TEST_F(Rv84, ABlankKeyboardRunsTheFactoryLightingOfItsActiveProfile) {
    for (int p = 0; p < 5; ++p) {
        kb.setSettings(p, std::vector<uint8_t>(119, 0xFF));
        kb.setColours(p, std::vector<uint8_t>(386, 0xFF));
    }
    kb.setActiveWord(2, 0xFD);
    EXPECT_EQ(get(Kb::SettingsReport, 119), kb.factorySettings(2));
    std::vector<uint8_t> planes = kb.factoryColours(2);
    planes.resize(384);
    EXPECT_EQ(kb.liveColourPlanes(), planes);
    EXPECT_THAT(kb.settings(2), ::testing::Each(0xFF)); // memory stays blank
    // Written bytes run as they are, checksum or not.
    std::vector<uint8_t> dark = kb.factorySettings(2);
    dark[0] = 0;
    kb.setSettings(2, dark);
    EXPECT_EQ(get(Kb::SettingsReport, 119), dark);
    EXPECT_THAT(kb.ledFrame(), ::testing::Each(0));
}

TEST_F(Rv84, IndicatorsAnswerTheirColours) {
    // Num Lock orange, Caps Lock off, Scroll Lock white, Windows lock blue.
    kb.setIndicators({0xFF, 0, 0xFF, 0, 0x80, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF});
    EXPECT_THAT(get(Kb::IndicatorReport, 12).value(),
                ElementsAre(0xFF, 0, 0xFF, 0, 0x80, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF));
}

} // namespace
} // namespace kovrant::sim
