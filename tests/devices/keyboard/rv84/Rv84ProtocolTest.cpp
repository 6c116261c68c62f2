// The three RV84 objects against their emulated keyboards, on the simulated bus and on a
// hidraw node: the family's sizes, defaults and layouts, the mode-11 frame retry, and the
// faults on the way. What the core does alike for every keyboard is the RV62 suite's.
#include "device/LightSyncRecord.h"
#include "device/LightingRecord.h"
#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "devices/keyboard/rv84/TClassDeviceTVR.h"
#include "macro/FunctionCatalogue.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "tests/devices/keyboard/KeyboardRig.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <tuple>

namespace kovrant::test {
namespace {

using keyboard::KeyboardRecord;
using sim::KeyboardEmulator;

// Once a slot holds catalogue entry 21, its record reports function name row 28.
constexpr int VolumeUp = 21; // catalogue entry of "Volume +"
constexpr uint8_t VolumeUpRow = 28;
// Each block ends in a two-byte checksum: settings are 117 data bytes plus 2, colours 384 plus 2,
// key pages 254 plus 2. The key pages fill 114 * 256 = 0x7200 bytes per profile and move in
// 1024-byte pieces.
constexpr KeyboardSizes Rv84Sizes{.settings = 119, .colours = 386, .pages = 0x7200, .piece = 1024};

// The model name given to the rig, its factory, and the name of its config file.
struct Variant {
    const char* model;
    MakeKeyboard make;
    const char* configFile;
};
// Makes gtest print a Variant parameter as its model name.
void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.model;
}
const Variant Variants[] = {
    {"RV84", makeKeyboard<TClassDeviceTVR>, "config_RV84.ini"},
    {"RV84-1", makeKeyboard<TClassDeviceTVR_1>, "config_RV84-1.ini"},
    {"RV84-2", makeKeyboard<TClassDeviceTVR_2>, "config_RV84-2.ini"},
};

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// The lines every attach opens with, ahead of the profile reads.
std::vector<std::string> attachStart() {
    return {"command 1", "get 10", "get 11", "get 1A", "get 13", "get 12", "command 35"};
}

// a is taken by value, so joins can be chained on temporaries.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The write of an apply that changed nothing but what is listed between 2 and 7.
std::vector<std::string> writeOf(const std::vector<std::string>& changes) {
    // Every apply ends by reading two bytes at address 0 ("set 40 0x0 2", then "get 44") before
    // "command 7".
    return join(join({"command 2"}, changes), {"set 40 0x0 2", "get 44", "command 7"});
}

// One 4096-byte unit of key pages written whole: 0x46, then pieces of 1024 (the last
// unit of a profile, at 0x7000, holds 512 bytes).
std::vector<std::string> unitWrite(uint32_t unit) {
    // A profile's units start at 0x10000*p+0x12000, so its last unit, 0x7000 in, has low bits
    // 0x9000. For p=2 that unit is 0x39000, written as one 512-byte piece. Every other unit gives
    // four pieces, at +0, +0x400, +0x800 and +0xC00.
    std::vector<std::string> lines{"set 46 " + hex(unit)};
    const uint32_t bytes = (unit & 0xF000) == 0x9000 ? 512 : 4096;
    for (uint32_t at = 0; at < bytes; at += 1024)
        lines.push_back("set 42 " + hex(unit + at) + " " + std::to_string(std::min(1024u, bytes)));
    return lines;
}

void assign(KeyboardRecord record, int slot, int catalogueEntry) {
    const auto bytes = functions::CatalogueEntry(catalogueEntry).bytes();
    // The entry's bytes go into the slot's assignment starting at byte 41.
    std::copy(bytes.begin(), bytes.end(), record.assignment(slot).begin() + 41);
}

// The page a key holds once it has the entry: the entry's bytes from byte 0, zeros after, sealed
// with the emulator's own checksum.
std::vector<uint8_t> pageOf(const KeyboardEmulator& keyboard, int catalogueEntry) {
    std::vector<uint8_t> page(256, 0);
    const auto bytes = functions::CatalogueEntry(catalogueEntry).bytes();
    std::copy(bytes.begin(), bytes.end(), page.begin());
    keyboard.sealKeyPage(page);
    return page;
}

// The page view's last LED colours, for mirror passes outside the pages.
class RecordingView : public keyboard::KeyboardPageView {
public:
    void RefreshAll() override {}
    void RefreshSettings() override {}
    void ShowLayout() override {}
    // Keeps only the latest colours; shown stays empty until a mirror pass reaches this view.
    void ShowLedColours(const keyboard::LedColours& colours) override { shown = colours; }
    void ReleaseKeys() override {}
    bool LightingPageOnScreen() const override { return false; }
    std::optional<keyboard::LedColours> shown;
};

class Rv84OnBus : public KeyboardTest,
                  public ::testing::WithParamInterface<std::tuple<Variant, BusBackend>> {
protected:
    // The parameter is a variant and bus pair, so every test here runs for each variant on each
    // backend in EachBus().
    Rv84OnBus()
        : KeyboardTest(std::get<1>(GetParam()), variant().model, variant().make, Rv84Sizes) {}
    static const Variant& variant() { return std::get<0>(GetParam()); }
    static std::string model() { return variant().model; }
};

// Every block and the active word read as 0xFF. The whole memory is read, then every block is
// rewritten with factory data. Per profile that is settings and colours, each after a "set 46"
// naming its address, then eight key-page units, the last of 512 bytes. The tail reads the active
// word and writes it back as 0, 0xFF.
TEST_P(Rv84OnBus, ABlankKeyboardIsReadWholeThenGivenTheDefaults) {
    for (int p = 0; p < 5; ++p) {
        pending->setSettings(p, std::vector<uint8_t>(119, 0xFF));
        pending->setColours(p, std::vector<uint8_t>(386, 0xFF));
        for (int k = 0; k < 114; ++k)
            pending->setKeyPage(p, k, std::vector<uint8_t>(256, 0xFF));
    }
    pending->setActiveWord(0xFF, 0xFF);
    plug();

    std::vector<std::string> write{"command 2"};
    for (uint32_t p = 0; p < 5; ++p) {
        const uint32_t settings = 0x10000 * (p + 1), colours = 0x10000 * p + 0x11000;
        write = join(write, {"set 46 " + hex(settings), "set 45 " + hex(settings) + " 119",
                             "set 46 " + hex(colours), "set 43 " + hex(colours) + " 386"});
        for (uint32_t unit = 0; unit < 0x7200; unit += 0x1000)
            write = join(write, unitWrite(0x10000 * p + 0x12000 + unit));
    }
    write = join(write, {"set 40 0x0 2", "get 44", "set 46 0x0", "set 45 0x0 2", "command 7"});
    EXPECT_EQ(sequence(), join(join(attachStart(), profileReads()), write));
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(emulator->settings(p), emulator->factorySettings(p)) << p;
        EXPECT_EQ(emulator->colours(p), emulator->factoryColours(p)) << p;
        EXPECT_EQ(emulator->keyPage(p, 113), emulator->factoryKeyPage()) << p;
    }
    EXPECT_EQ(emulator->activeWord(), (std::array<uint8_t, 2>{0, 0xFF}));
    EXPECT_TRUE(emulator->anomalies().empty());
}

TEST_P(Rv84OnBus, BlocksSealedWithAnotherModelsSeedAreAllWrittenBack) {
    // The data are the defaults; only the checksums come from another keyboard.
    const uint16_t foreign = model() == "RV84" ? 0x4B5F : 0x4A99;
    // The checksum covers the first at bytes and is stored low byte first at at and at+1, for
    // example bytes 117 and 118 for settings.
    const auto seal = [foreign](std::vector<uint8_t> block, size_t at) {
        const uint16_t sum = KeyboardEmulator::checksum(std::span(block).first(at), foreign);
        block[at] = uint8_t(sum);
        block[at + 1] = uint8_t(sum >> 8);
        return block;
    };
    for (int p = 0; p < 5; ++p) {
        pending->setSettings(p, seal(pending->factorySettings(p), 117));
        pending->setColours(p, seal(pending->factoryColours(p), 384));
        for (int k = 0; k < 114; ++k)
            pending->setKeyPage(p, k, seal(pending->factoryKeyPage(), 254));
    }
    plug();
    const auto lines = sequence();
    // Profile 2's settings (0x10000*3) and profile 4's colours (0x40000+0x11000) each appear once.
    // The 50 "set 46" lines are two blocks plus eight units per profile, so every block is
    // rewritten once. Unlike on a blank keyboard, the active word is not.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "set 45 0x30000 119"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "set 43 0x41000 386"), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("set 46", 0) == 0; }),
              5 * (2 + 8));
    EXPECT_EQ(emulator->settings(2), emulator->factorySettings(2));
    EXPECT_EQ(emulator->keyPage(4, 0), emulator->factoryKeyPage());
}

TEST_P(Rv84OnBus, AttachAdoptsWhatTheKeyboardHoldsFromItsLongPieces) {
    // Page 20 lies in the second half of the first 4096 bytes: its own 1024-byte piece
    // at 0x13400, whose data the program and the keyboard both take from byte 0.
    pending->setKeyPage(2, 20, pageOf(*pending, VolumeUp));
    // Byte 5 of the settings is the current mode. Resealing after the change keeps the block
    // valid, so attach adopts it instead of writing it back.
    std::vector<uint8_t> settings = pending->factorySettings(4);
    settings[5] = 2;
    pending->sealSettings(settings);
    pending->setSettings(4, settings);
    plug();
    EXPECT_EQ(record(2).functionNameRow(20), VolumeUpRow);
    EXPECT_EQ(record(4).settings().currentMode(), 2);
    EXPECT_EQ(sequence(), join(attachStart(), profileReads())) << "nothing to write back";
}

TEST_P(Rv84OnBus, AChangedKeyRewritesOnlyItsUnit) {
    plug();
    // Slot s lies at byte 256*s of its profile's pages. Slot 37, at 0x2500, falls in unit
    // 0x32000+0x2000 = 0x34000. Slots 112 and 113, at 0x7000 and 0x7100, share the last, 512-byte
    // unit 0x39000.
    const std::pair<int, uint32_t> cases[] = {{37, 0x34000}, {112, 0x39000}, {113, 0x39000}};
    for (const auto& [slot, unit] : cases) {
        clearLog();
        assign(record(2), slot, VolumeUp);
        device->Apply(false);
        EXPECT_EQ(sequence(), writeOf(unitWrite(unit))) << slot;
        EXPECT_EQ(emulator->keyPage(2, slot), pageOf(*emulator, VolumeUp)) << slot;
    }
    EXPECT_TRUE(emulator->anomalies().empty());
}

// Colours are packed with red in the low byte, so red is 0x0000FF and yellow 0x00FFFF. Profile 1
// defaults to mode 1 in red, profile 2 to mode 5 in yellow with random on, and profile 5 to mode
// 11.
TEST_P(Rv84OnBus, FreshProfilesTakeTheFamilysDefaults) {
    device->LoadProfiles(); // nothing stored yet, nothing read
    const keyboard::SettingsBlock first = record(0).settings();
    EXPECT_EQ(first.currentMode(), 1);
    EXPECT_EQ(first.mode(1).colour(), 0x0000FFu) << "red";
    EXPECT_FALSE(first.mode(1).random());
    EXPECT_TRUE(first.mode(0).random());
    EXPECT_TRUE(first.mode(11).random());
    const keyboard::SettingsBlock second = record(1).settings();
    EXPECT_EQ(second.currentMode(), 5);
    EXPECT_EQ(second.mode(5).colour(), 0x00FFFFu) << "yellow";
    EXPECT_TRUE(second.mode(5).random());
    EXPECT_EQ(record(4).settings().currentMode(), 11);
    // The keyboard's factory memory, written from the same tables, is what they say.
    plug();
    EXPECT_EQ(sequence(), join(attachStart(), profileReads())) << "nothing differs";
    for (int p = 0; p < 5; ++p)
        EXPECT_TRUE(std::ranges::equal(record(p).settings().bytes(), emulator->factorySettings(p)))
            << p;
}

// The 117 bytes are the block without its two-byte checksum, so byte 116 is the last data byte.
// The checksum the record holds keeps the value it had before the report.
TEST_P(Rv84OnBus, AStatusReportAdoptsAll117BytesAndKeepsTheStoredChecksum) {
    plug();
    const uint16_t stored = record(0).settings().checksum();
    deliverInput([&] { emulator->userChangesSetting(116, 0x07); }); // mode 11's last byte
    sendStatus(0);
    EXPECT_EQ(record(0).settings().bytes()[116], 0x07);
    EXPECT_EQ(record(0).settings().checksum(), stored);
}

// Showing profile index 1 loads its block, with current mode 5 at byte 5, into the keyboard. A
// status report for profile 0 must not copy that live block into record 0.
TEST_P(Rv84OnBus, AStatusReportDuringAnotherProfilesPreviewLeavesTheActiveOneAlone) {
    plug();
    device->ShownProfile = 1;
    device->ShowProfile(1); // the keyboard now runs profile 2's block, mode 5
    ASSERT_EQ(emulator->liveSettings()[5], 5);
    sendStatus(0);
    EXPECT_EQ(record(0).settings().currentMode(), 1);
    EXPECT_FALSE(device->HasUnappliedChanges());
}

// The first sync holds profile index 0's block. Showing index 4 moves the sync there, and index 0
// must get its mode 1 red back. Clearing the sync leaves index 4 on mode 11, and neither step
// leaves unapplied changes.
TEST_P(Rv84OnBus, LightSyncGivesTheBlockBackToTheProfileItCameFrom) {
    plug();
    LightSyncRecord sync;
    sync.effect = 1;
    sync.colour = 0x00FF00;
    device->ApplyLightSync(&sync, false, 0); // held from profile 1
    device->ShownProfile = 4;
    device->ShowProfile(4);
    device->ApplyLightSync(&sync, false, 0); // the sync follows the user to profile 5
    EXPECT_EQ(record(0).settings().currentMode(), 1);
    EXPECT_TRUE(record(0).settings().mode(1).colour() == 0x0000FFu) << "profile 1's own again";
    device->ApplyLightSync(nullptr, false, 0);
    EXPECT_EQ(record(4).settings().currentMode(), 11) << "profile 5 keeps its own block";
    EXPECT_EQ(record(0).settings().mode(1).colour(), 0x0000FFu) << "profile 1 has its own back";
    EXPECT_FALSE(device->HasUnappliedChanges());
}

// The settings preview sends all 119 bytes, with byte 0 as the lighting-on flag, cleared here. The
// colour preview sends 384 bytes, the colour block without its checksum.
TEST_P(Rv84OnBus, PreviewsCarryTheFamilysSizes) {
    plug();
    clearLog();
    record(0).settings().setLightingOn(false);
    device->Preview(KeyboardDevice::PreviewSettings);
    device->Preview(KeyboardDevice::PreviewColours);
    ASSERT_TRUE(emulator->lastSettingsPreview());
    ASSERT_TRUE(emulator->lastColourPreview());
    EXPECT_EQ(emulator->lastSettingsPreview()->size(), 119u);
    EXPECT_EQ(emulator->lastSettingsPreview()->at(0), 0);
    EXPECT_EQ(emulator->lastColourPreview()->size(), 384u);
}

// Byte 0 is changed without resealing, so a whole read would write the block back. A failing get
// of report 0x42 during the long reads must stop the attach before any "command 2".
TEST_P(Rv84OnBus, AFailedLongReadMidwayWritesNothing) {
    std::vector<uint8_t> settings = pending->factorySettings(0);
    settings[0] = 0; // damage that a whole read would write back
    pending->setSettings(0, settings);
    sim::SimFaults faults;
    faults.failingRequests.push_back({sim::SimTransferKind::GetFeature, 0x42, 10});
    pending->setFaults(faults);
    plug();
    const auto lines = sequence();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "command 2"), 0);
    EXPECT_FALSE(device->LastWriteComplete() && device->LastOutcome() == DeviceOutcome::Done);
}

// Slot 0 of profiles 1 and 3 lies in units 0x22000 and 0x42000. The piece at 0x22400, the second
// piece of 0x22000, is never ready, so the write ends with "command 7" before 0x42000 is selected.
// Once polls are back to 0, the next apply resends both units whole.
TEST_P(Rv84OnBus, APieceNeverReadyEndsTheWriteAndTheNextApplyResendsItsUnit) {
    plug();
    assign(record(1), 0, VolumeUp);
    assign(record(3), 0, VolumeUp);
    emulator->setNotReadyPollsOnce(0x42, 0x22400, KeyboardEmulator::NeverReady);
    clearLog();
    device->Apply(false);
    EXPECT_FALSE(device->LastWriteComplete() && device->LastOutcome() == DeviceOutcome::Done);
    auto lines = sequence();
    EXPECT_EQ(lines.back(), "command 7");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "set 46 0x42000"), 0);

    emulator->setNotReadyPolls(0);
    clearLog();
    device->Apply(false);
    EXPECT_EQ(sequence(), writeOf(join(unitWrite(0x22000), unitWrite(0x42000))));
    EXPECT_EQ(emulator->keyPage(1, 0), pageOf(*emulator, VolumeUp));
}

TEST_P(Rv84OnBus, TheLightingEditorsPlayTimeIsStoredClamped) {
    plug();
    LightingRecord edited;
    edited.colour = 0x00FF00;
    edited.speed = 2;
    edited.brightness = 1;
    edited.playTime = 12000;
    // A play time of 12000 is stored as 9999, the most a mode takes. The green colour reaches the
    // live block too: byte 9+9*1 = 18, mode 1's red byte, is 0.
    device->ApplyLightingRecord(edited.toBytes()); // profile 1 shows Breathing
    const keyboard::ModeRecord mode = record(0).settings().current();
    EXPECT_EQ(mode.colour(), 0x00FF00u);
    EXPECT_EQ(mode.playTime(), 9999);
    EXPECT_EQ(emulator->liveSettings()[9 + 9 * 1], 0x00) << "previewed: red byte of mode 1";
}

// gtest names take only letters, digits and underscores, so "RV84-1" becomes "RV841" before "_"
// and the bus name are appended.
std::string variantOnBus(const ::testing::TestParamInfo<Rv84OnBus::ParamType>& info) {
    std::string name = std::get<0>(info.param).model;
    std::erase(name, '-');
    return name + "_" + busName({std::get<1>(info.param), info.index});
}

INSTANTIATE_TEST_SUITE_P(Family, Rv84OnBus,
                         ::testing::Combine(::testing::ValuesIn(Variants), EachBus()),
                         variantOnBus);

// Layouts as reported, the rows they choose and the WASD caption they bring.
struct LayoutCase {
    // Index into Variants.
    size_t variant;
    // The layout index the emulated keyboard reports.
    uint8_t index;
    // Name of the layout row that index must choose.
    const char* shown;
    // Language text row of the WASD caption: 329 for FRENCH, 150 for the others.
    int wasdRow;
};
const LayoutCase LayoutCases[] = {
    {0, 2, "UK", 150},     {0, 9, "US", 150},      {1, 3, "FRENCH", 329},
    {1, 2, "GERMAN", 150}, {2, 1, "SPANISH", 150}, {2, 2, "ITALIAN", 150},
};

class Rv84Layouts : public KeyboardTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    Rv84Layouts()
        : KeyboardTest(BusBackend::Simulated, Variants[GetParam().variant].model,
                       Variants[GetParam().variant].make, Rv84Sizes) {}
};

TEST_P(Rv84Layouts, TheReportedIndexChoosesTheRowOrTheFirst) {
    const LayoutCase& c = GetParam();
    pending->setLayoutIndex(c.index);
    plug();
    ASSERT_TRUE(device->Layout());
    EXPECT_EQ(device->Layout()->reportedIndex, c.index);
    EXPECT_STREQ(device->Model().layout(device->LayoutRow()).name, c.shown);
    EXPECT_EQ(device->Model().wasdCaptionRow(device->LayoutRow()), c.wasdRow);
    // The detail line reads like "layout UK (index 2); memory protocol: yes".
    EXPECT_EQ(device->DeviceDetails().value(0).toStdString(),
              std::string("layout ") + c.shown + " (index " + std::to_string(c.index) +
                  "); memory protocol: yes");
}

INSTANTIATE_TEST_SUITE_P(Index, Rv84Layouts, ::testing::ValuesIn(LayoutCases));

// The mode-11 retry: a frame with a lit key is replaced by the first of up to two more
// without one, on the RV84 below firmware 0x0104 alone, looking past row and column 0.
struct FrameCase {
    size_t variant;
    uint16_t firmware;
    uint16_t playTime;
    int litRow; // where the first frame's lit key lies
    int litColumn;
    int frameGets;
};
// Only the first case retries. An RV84 at 0x0103 with play time 5 and a key lit away from row and
// column 0 reads lit, lit, then black, giving three "get 13" lines. Firmware 0x0104, play time 0,
// row 0, column 0 or the RV84-1 each stop at the first frame.
const FrameCase FrameCases[] = {
    {0, 0x0103, 5, 2, 3, 3}, {0, 0x0104, 5, 2, 3, 1}, {0, 0x0103, 0, 2, 3, 1},
    {0, 0x0103, 5, 0, 3, 1}, {0, 0x0103, 5, 2, 0, 1}, {1, 0x0010, 5, 2, 3, 1},
};

class Rv84LitFrame : public KeyboardTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    Rv84LitFrame()
        : KeyboardTest(BusBackend::Simulated, Variants[GetParam().variant].model,
                       Variants[GetParam().variant].make, Rv84Sizes) {}

    // A frame of the keyboard's 8 x 16 lamps, black but for the key at row, column.
    std::vector<uint8_t> frame(int row, int column) const {
        // One byte per lamp per plane. Only the first plane is written, at column+16*row, so row
        // 2, column 3 is byte 35. A negative row leaves the frame black.
        std::vector<uint8_t> bytes(8 * 16 * 3, 0);
        if (row >= 0)
            bytes[size_t(column + 16 * row)] = 0xFF;
        return bytes;
    }
};

TEST_P(Rv84LitFrame, RetriesOnlyWhereTheRuleSays) {
    const FrameCase& c = GetParam();
    pending->setVersionNumber(c.firmware);
    plug();
    RecordingView view;
    device->SetPageView(&view);
    keyboard::SettingsBlock settings = record(0).settings();
    settings.setCurrentMode(11);
    settings.mode(11).setPlayTime(c.playTime);
    emulator->queueLedFrames(
        {frame(c.litRow, c.litColumn), frame(c.litRow, c.litColumn), frame(-1, 0)});
    clearLog();
    ASSERT_TRUE(device->MirrorLeds());
    // Frame reads are counted in the unfiltered log.
    const auto lines = log();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "get 13"), c.frameGets);
    device->SetPageView(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rule, Rv84LitFrame, ::testing::ValuesIn(FrameCases));

class Rv84Objects : public KeyboardTest {
protected:
    Rv84Objects()
        : KeyboardTest(BusBackend::Simulated, "RV84", makeKeyboard<TClassDeviceTVR>, Rv84Sizes) {}
};

TEST_F(Rv84Objects, AKeyPastTheColourBlockIsMirroredButHasNoCell) {
    // A keyboard with 20 lamp columns gives Esc (element 5) a code in column 17.
    pending->setLedColumns(20);
    // The code packs the column above three row bits: 17<<3|2 = 138. The key code table holds it
    // plus one, 139, and usableCode must give 138 back.
    const uint8_t code = 17 << 3 | 2;
    pending->setKeyCodeEntry(5, uint8_t(code + 1));
    plug();
    EXPECT_EQ(device->Layout()->usableCode(5), code);
    RecordingView view;
    device->SetPageView(&view);
    std::vector<uint8_t> frame(8 * 20 * 3, 0);
    // With 20 columns, the lamp at row 2, column 17 is byte 17+20*2 = 57 of the red plane, so Esc
    // must show red, 0x0000FF.
    frame[size_t(17 + 20 * 2)] = 0xFF;
    emulator->queueLedFrames({frame});
    ASSERT_TRUE(device->MirrorLeds());
    EXPECT_EQ(view.shown->keys[5], 0x0000FFu);
    device->SetPageView(nullptr);
}

TEST_F(Rv84Objects, IndicatorsTakeTheReportedColoursAtTheKeysOpacity) {
    plug();
    RecordingView view;
    device->SetPageView(&view);
    // Num Lock green, Windows lock white: red, green, blue planes of the four lamps.
    emulator->setIndicators({0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF});
    ASSERT_TRUE(device->MirrorLeds());
    EXPECT_EQ(view.shown->indicators, (std::array<uint32_t, 4>{0x00FF00, 0, 0, 0xFFFFFF}));
    EXPECT_EQ(view.shown->indicatorOpacity, 100) << "brightness 3";

    sim::SimFaults faults;
    // From here every get of report 0x18 fails, so the next pass has no indicator report.
    faults.failingGetFeatures = {0x18};
    emulator->setFaults(faults);
    record(0).settings().setWindowsKeyDisabled(true);
    ASSERT_TRUE(device->MirrorLeds());
    EXPECT_EQ(view.shown->indicators[3], record(0).settings().current().colour())
        << "no report: the Windows key state in the mode's colour";
    device->SetPageView(nullptr);
}

// A config naming ActiveProfile=9, past the five profiles, is written before each object is made,
// and each object must start on profile 0.
TEST(Rv84Family, AStoredActiveProfileOutOfRangeReadsAsTheFirst) {
    for (const Variant& variant : Variants) {
        test::ProtocolHost host(std::make_unique<platform::SimulatedHidBackend>());
        QDir().mkpath(host.configFolder());
        QFile config(QDir(host.configFolder()).filePath(QLatin1String(variant.configFile)));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[Setting]\nActiveProfile=9\n");
        config.close();
        const std::unique_ptr<KeyboardDevice> keyboard = variant.make(host);
        EXPECT_EQ(keyboard->ActiveProfile, 0) << variant.model;
    }
}

// An RV62 and the three RV84s on one bus: each reads its own keyboard, keeps its own
// files and writes only into its own memory.
class FourKeyboards : public ProtocolRig {
protected:
    FourKeyboards()
        : ProtocolRig(BusBackend::Simulated) {}
};

TEST_F(FourKeyboards, KeepTheirOwnState) {
    struct Attached {
        std::unique_ptr<KeyboardDevice> device;
        KeyboardEmulator* emulator;
    };
    std::vector<Attached> keyboards;
    const std::pair<const char*, MakeKeyboard> models[] = {
        {"RV62", makeKeyboard<TClassDevice20QPL>},
        {"RV84", makeKeyboard<TClassDeviceTVR>},
        {"RV84-1", makeKeyboard<TClassDeviceTVR_1>},
        {"RV84-2", makeKeyboard<TClassDeviceTVR_2>},
    };
    // Every emulator reports layout 1, which names a different row per model: RUSSIA on the RV84,
    // SPANISH on the RV84-2.
    for (const auto& [model, make] : models) {
        sim::SimSettings settings;
        settings.layout = 1;
        std::unique_ptr<KeyboardEmulator> emulator = keyboardEmulator(model, settings);
        ASSERT_TRUE(emulator) << model;
        Attached attached{make(host), emulator.get()};
        host.addObject(*attached.device);
        plugInto(std::move(emulator), *attached.device);
        ASSERT_TRUE(attached.device->DataLoaded) << model;
        keyboards.push_back(std::move(attached));
    }
    // Only the RV84-1, at index 2, is changed: slot 3 of profile 0 gets Volume +, and it gets lock
    // paint bits 0x80. The others must keep the factory page, function row 77 and no paint bits.
    assign(keyboards[2].device->Record(0), 3, VolumeUp);
    keyboards[2].device->Apply(false);
    keyboards[2].device->SetLockPaintBits(0x80);
    for (size_t i = 0; i < keyboards.size(); ++i) {
        EXPECT_EQ(keyboards[i].emulator->keyPage(0, 3),
                  i == 2 ? pageOf(*keyboards[i].emulator, VolumeUp)
                         : keyboards[i].emulator->factoryKeyPage())
            << i;
        EXPECT_EQ(keyboards[i].device->Record(0).functionNameRow(3), i == 2 ? VolumeUpRow : 77)
            << i;
        EXPECT_EQ(keyboards[i].device->LockPaintBits(), i == 2 ? 0x80 : 0) << i;
    }
    EXPECT_STREQ(keyboards[1].device->Model().layout(keyboards[1].device->LayoutRow()).name,
                 "RUSSIA");
    EXPECT_STREQ(keyboards[3].device->Model().layout(keyboards[3].device->LayoutRow()).name,
                 "SPANISH");
    QStringList files = QDir(host.configFolder()).entryList({"config_*.ini"}, QDir::Files);
    EXPECT_TRUE(files.contains("config_RV84-1.ini")) << files.join(' ').toStdString();
}

} // namespace
} // namespace kovrant::test
