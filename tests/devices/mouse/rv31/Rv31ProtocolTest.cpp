// The RV31 object against the emulated mouse, on the simulated bus and on a hidraw node:
// what a read and a write send, what the mouse's answers change, and the faults on the way.
#include "Rv31Rig.h"
#include "device/LightSyncRecord.h"
#include "macro/FunctionCatalogue.h"

#include <QTest>

namespace kovrant::test {
namespace {

using namespace rv31;
using sim::Rv31Emulator;

std::vector<std::string> readSequence() {
    std::vector<std::string> lines{"command 1", "get 43"};
    for (int p = 0; p < 5; ++p) {
        lines.push_back("set 41 p=" + std::to_string(p) + " page=0");
        for (int j = 0; j < 8; ++j)
            lines.push_back("get 42");
    }
    return lines;
}

std::vector<std::string> withoutPolls(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line != "get 40")
            out.push_back(line);
    return out;
}

void setFunction(ProfileRecord record, int button, int catalogueEntry) {
    const auto bytes = functions::CatalogueEntry(catalogueEntry).bytes();
    std::copy(bytes.begin(), bytes.end(), record.assignedFunction(button).begin());
}

Rv31Emulator::Page pageOf(int catalogueEntry) {
    Rv31Emulator::Page page{};
    const auto bytes = functions::CatalogueEntry(catalogueEntry).bytes();
    std::copy(bytes.begin(), bytes.end(), page.begin());
    Rv31Emulator::sealPage(page);
    return page;
}

constexpr int VolumeUp = 21;

TEST_P(Rv31OnBus, ReadAtConnectIsExactlyTheProfileSweep) {
    plug();
    // A factory mouse holds what fresh defaults hold: nothing is written back.
    EXPECT_EQ(sequence(), readSequence());
    EXPECT_EQ(log().back(), "set 3F"); // the base's tick once the read is through
    EXPECT_EQ(host.pointerSettings.size(), 1u);
}

TEST_P(Rv31OnBus, ReadTakesTheMouseMemory) {
    Rv31Emulator::Settings settings = Rv31Emulator::factorySettings();
    settings[0] = Rate250Hz;
    settings[SettingsBlock::HandednessOffset] = 1;
    Rv31Emulator::sealSettings(settings);
    pending->setSettings(2, settings);
    pending->setPage(2, 4, pageOf(VolumeUp));
    pending->setActiveProfileBytes(3, 3 ^ 0xFF);
    plug();
    EXPECT_EQ(withoutPolls(sequence()), readSequence());
    EXPECT_EQ(device->ActiveProfile, 3);
    EXPECT_EQ(device->profiles().loadActiveProfile(), 3);
    EXPECT_EQ(record(2).settings().reportRate(), Rate250Hz);
    EXPECT_EQ(record(2).settings().handedness(), 1);
    EXPECT_EQ(record(2).assignedFunction(4)[1], 28); // "Volume +"
    // Saved as read.
    device->LoadProfiles();
    EXPECT_EQ(record(2).assignedFunction(4)[1], 28);
}

TEST_P(Rv31OnBus, ApplySendsOnlyWhatChanged) {
    plug();
    clearLog();
    setFunction(device->ShownRecord(), 4, VolumeUp);
    device->Apply(true);
    // The button page and the block (its masks did not change; the block did not).
    EXPECT_EQ(withoutPolls(sequence()),
              (std::vector<std::string>{"command 2", "set 42 p=0 page=4", "command 7"}));
    EXPECT_EQ(emulator->page(0, 4)[1], 28);
    const Rv31Emulator::Page page = emulator->page(0, 4);
    EXPECT_EQ(loadLe16(std::span<const uint8_t>(page).subspan(254, 2)),
              Rv31Emulator::checksum(std::span<const uint8_t>(page).first(254)));

    // A second apply has nothing to send.
    clearLog();
    device->Apply(true);
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 2", "command 7"}));

    // Settings and activation of another profile go out as the block.
    clearLog();
    device->SelectProfile(2);
    device->ShownRecord().settings().setBrightness(1);
    emulator->setNotReadyPolls(3);
    device->Apply(true);
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 2", "set 43", "get 40", "get 40",
                                                    "get 40", "get 40", "command 7"}));
    EXPECT_EQ(emulator->activeProfile(), 2);
    EXPECT_EQ(emulator->settings(2)[4], 1);
    EXPECT_EQ(device->profiles().loadActiveProfile(), 2);
}

// The last button of a profile and the last profile are written as any other.
TEST_P(Rv31OnBus, ApplyWritesTheLastPageOfAProfileAndOfTheLastProfile) {
    plug();
    setFunction(record(0), 7, VolumeUp);
    setFunction(record(4), 7, VolumeUp);
    clearLog();
    device->BeginOperation();
    device->Apply(true);
    EXPECT_EQ(withoutPolls(sequence()),
              (std::vector<std::string>{"command 2", "set 42 p=0 page=7", "set 42 p=4 page=7",
                                        "command 7"}));
    EXPECT_EQ(emulator->page(0, 7)[1], 28);
    EXPECT_EQ(emulator->page(4, 7)[1], 28);
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::Done);
    // Nothing is left over for the next write.
    clearLog();
    device->Apply(true);
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 2", "command 7"}));
}

// A write the mouse refuses is not polled for: the write stops there and says why, and
// blocks that did not go through go out again with the next write even when nothing
// changed since.
TEST_P(Rv31OnBus, ARefusedWriteIsNotPolledAndItsBlocksGoOutAgain) {
    plug();
    device->ShownRecord().settings().setBrightness(1);
    setFunction(record(0), 4, VolumeUp);
    sim::SimFaults faults;
    faults.failingRequests = {{sim::SimTransferKind::SetFeature, 0x43, 1}};
    emulator->setFaults(faults);
    clearLog();
    device->BeginOperation();
    device->Apply(true);
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 2", "set 43", "command 7"}));
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::TransferFailed);
    EXPECT_EQ(device->LastProblem(), "writing the RV31 stopped: set feature report 67 failed");
    EXPECT_FALSE(device->LastWriteComplete());

    clearLog();
    device->BeginOperation();
    device->Apply(true);
    EXPECT_EQ(withoutPolls(sequence()),
              (std::vector<std::string>{"command 2", "set 43", "set 42 p=0 page=4", "command 7"}));
    EXPECT_EQ(emulator->settings(0)[4], 1);
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::Done);
    EXPECT_TRUE(device->LastWriteComplete());
}

// What the read at connect wrote back into the mouse, after the profile sweep.
std::vector<std::string> writtenBack(const std::vector<std::string>& lines) {
    const std::vector<std::string> read = readSequence();
    const std::vector<std::string> polled = withoutPolls(lines);
    if (polled.size() < read.size() || !std::equal(read.begin(), read.end(), polled.begin()))
        return {"not the profile sweep"};
    return {polled.begin() + std::ptrdiff_t(read.size()), polled.end()};
}

Rv31Emulator::Page brokenPage() {
    Rv31Emulator::Page broken = pageOf(VolumeUp);
    broken[10] ^= 0x55; // checksum no longer fits
    return broken;
}

// The active profile's byte in the mouse is one of 0 to 4 with its complement beside it;
// anything else is written back from the program's active profile.
TEST_P(Rv31OnBus, AnActiveProfileOfFiveInTheMouseIsWrittenBack) {
    device->ActiveProfile = 1;
    pending->setActiveProfileBytes(5, 5 ^ 0xFF);
    plug();
    EXPECT_EQ(writtenBack(sequence()),
              (std::vector<std::string>{"command 2", "set 43", "command 7"}));
    EXPECT_EQ(emulator->activeProfile(), 1);
    EXPECT_EQ(emulator->block()[1], 1 ^ 0xFF);
    EXPECT_EQ(device->ActiveProfile, 1);
}

TEST_P(Rv31OnBus, AnActiveProfileWithoutItsComplementIsWrittenBack) {
    device->ActiveProfile = 1;
    pending->setActiveProfileBytes(2, 2);
    plug();
    EXPECT_EQ(writtenBack(sequence()),
              (std::vector<std::string>{"command 2", "set 43", "command 7"}));
    // The status the mouse answered command 1 with named profile 2 already.
    EXPECT_EQ(device->ActiveProfile, 2);
    EXPECT_EQ(emulator->activeProfile(), 2);
    EXPECT_EQ(emulator->block()[1], 2 ^ 0xFF);
}

// Each damage the read finds starts the write-back on its own.
TEST_P(Rv31OnBus, APageWithABadChecksumAloneIsWrittenBack) {
    pending->setPage(1, 7, brokenPage());
    plug();
    EXPECT_EQ(writtenBack(sequence()),
              (std::vector<std::string>{"command 2", "set 42 p=1 page=7", "command 7"}));
    EXPECT_EQ(emulator->page(1, 7)[1], 20); // the program's "Browser Backward" of button 8
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::Done);
}

TEST_P(Rv31OnBus, ABlockWithABadChecksumAloneIsWrittenBack) {
    Rv31Emulator::Settings badBlock = Rv31Emulator::factorySettings();
    badBlock[57] ^= 1;
    pending->setSettings(4, badBlock);
    plug();
    EXPECT_EQ(writtenBack(sequence()),
              (std::vector<std::string>{"command 2", "set 43", "command 7"}));
    EXPECT_EQ(Rv31Emulator::checksum(std::span<const uint8_t>(emulator->settings(4)).first(57)),
              loadLe16(std::span<const uint8_t>(emulator->settings(4)).subspan(57, 2)));
}

TEST_P(Rv31OnBus, DamagedPagesAndBlocksAreRewritten) {
    pending->setPage(1, 2, brokenPage());
    Rv31Emulator::Page unnamed = pageOf(VolumeUp);
    unnamed[1] = 0; // no name row: the catalogue supplies it
    Rv31Emulator::sealPage(unnamed);
    pending->setPage(3, 6, unnamed);
    Rv31Emulator::Page unknown{};
    unknown[0] = 5;
    unknown[3] = 1;
    unknown[4] = 0x34;
    unknown[5] = 0x12; // a multimedia key no menu entry has
    Rv31Emulator::sealPage(unknown);
    pending->setPage(4, 0, unknown);
    Rv31Emulator::Settings badBlock = Rv31Emulator::factorySettings();
    badBlock[57] ^= 1;
    pending->setSettings(4, badBlock);
    plug();

    EXPECT_EQ(writtenBack(sequence()),
              (std::vector<std::string>{"command 2", "set 43", "set 42 p=1 page=2",
                                        "set 42 p=3 page=6", "set 42 p=4 page=0", "command 7"}));
    // The damaged page keeps the program's button; the unnamed one is named; the
    // unknown one is switched off.
    EXPECT_EQ(emulator->page(1, 2)[1], 15); // default "Middle Click" of button 3
    EXPECT_EQ(record(3).assignedFunction(6)[1], 28);
    EXPECT_EQ(emulator->page(3, 6)[1], 28);
    EXPECT_EQ(record(4).assignedFunction(0)[1], functions::ButtonOffNameRow);
    EXPECT_EQ(emulator->page(4, 0)[1], functions::ButtonOffNameRow);
    EXPECT_EQ(Rv31Emulator::checksum(std::span<const uint8_t>(emulator->settings(4)).first(57)),
              loadLe16(std::span<const uint8_t>(emulator->settings(4)).subspan(57, 2)));
}

TEST_P(Rv31OnBus, MacroReadFromTheMouseJoinsTheLibrary) {
    Rv31Emulator::Page macro{};
    macro[0] = 8;
    macro[1] = 7;
    macro[2] = 1;
    macro[3] = 2;
    macro[4] = 0x04; // press and release "A"
    macro[5] = 0x00;
    macro[6] = 0x04;
    macro[7] = 0x40;
    Rv31Emulator::sealPage(macro);
    pending->setPage(0, 7, macro);
    plug();
    ASSERT_EQ(host.macros.count(), 1);
    EXPECT_EQ(host.macros.slot(0).name(), u"[00000]");
    const auto assignment = macro::AssignmentRecord::fromBytes(record(0).assignment(7));
    EXPECT_EQ(assignment.name(), u"[00000]");
}

TEST_P(Rv31OnBus, UnacknowledgedPageStopsWritingAndGoesOutAgain) {
    plug();
    setFunction(record(0), 4, VolumeUp);
    setFunction(record(1), 5, VolumeUp);
    setFunction(record(2), 6, VolumeUp);
    emulator->setNotReadyPollsOnce(1, 5, Rv31Emulator::NeverReady);
    clearLog();
    device->BeginOperation();
    device->Apply(true);
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::NeverReady);
    EXPECT_EQ(device->LastProblem(), "writing the RV31 stopped: the button 6 page of profile 2 "
                                     "reached it, but it never reported ready");
    auto lines = sequence();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "get 40"), 1 + 100);
    EXPECT_EQ(withoutPolls(lines), (std::vector<std::string>{"command 2", "set 42 p=0 page=4",
                                                             "set 42 p=1 page=5", "command 7"}));
    EXPECT_NE(emulator->page(2, 6)[1], 28);

    // Profile 0 is through; profiles 1 and 2 go out again.
    emulator->setNotReadyPolls(0);
    clearLog();
    device->Apply(true);
    EXPECT_EQ(withoutPolls(sequence()),
              (std::vector<std::string>{"command 2", "set 42 p=1 page=5", "set 42 p=2 page=6",
                                        "command 7"}));
    EXPECT_EQ(emulator->page(2, 6)[1], 28);
}

TEST_P(Rv31OnBus, StatusReports) {
    // The answer to command 1 at connect is a status report, with the mouse's own DPI
    // table; it sends no preview.
    Rv31Emulator::DpiTable table = Rv31Emulator::builtInDpiTable();
    table[3] = 1100;
    pending->setDpiTable(table);
    plug();
    EXPECT_EQ(emulator->lastPreviewMarker(), -1);
    clearLog();

    Rv31Emulator::Status status = emulator->currentStatus();
    status.reportRate = Rate125Hz;
    status.dpiLevel = 5; // disabled by default: enabled by the mouse's choice
    sendStatus(status);
    SettingsBlock active = record(device->ActiveProfile).settings();
    EXPECT_EQ(active.reportRate(), Rate125Hz);
    EXPECT_EQ(active.dpiLevel(), 5);
    EXPECT_TRUE(active.level(5).enabled());
    ASSERT_NE(device->ReceivedDpiTable(), nullptr);
    EXPECT_EQ((*device->ReceivedDpiTable())[3], 1100);
    EXPECT_EQ(device->BlockCache()[2], Rate125Hz);
    EXPECT_EQ(device->BlockCache()[3], 5);
    EXPECT_EQ(emulator->lastPreviewMarker(), 0x3232);

    // Values no mouse sends leave the fields alone.
    status.reportRate = 3;
    status.dpiLevel = 6;
    status.dpiTable[3] = 900; // the first table stays until the next connect
    sendStatus(status);
    EXPECT_EQ(active.reportRate(), Rate125Hz);
    EXPECT_EQ(active.dpiLevel(), 5);
    EXPECT_EQ((*device->ReceivedDpiTable())[3], 1100);

    // A profile switch on the mouse moves the program (and the window) along.
    host.windowVisible = true;
    status.activeProfile = 4;
    sendStatus(status);
    EXPECT_EQ(device->ActiveProfile, 4);
    EXPECT_EQ(device->ShownProfile, 4);
    EXPECT_EQ(device->profiles().loadActiveProfile(), 4);

    unplug();
    EXPECT_EQ(device->ReceivedDpiTable(), nullptr);
}

TEST_P(Rv31OnBus, StatusBeforeTheReadEndsSendsNoPreview) {
    plug();
    device->DataLoaded = 0; // as while the connect sequence runs
    Rv31Emulator::Status status = emulator->currentStatus();
    status.dpiLevel = 2;
    sendStatus(status);
    EXPECT_EQ(record(device->ActiveProfile).settings().dpiLevel(), 2);
    EXPECT_EQ(emulator->lastPreviewMarker(), -1);
}

TEST_P(Rv31OnBus, LightSyncPaintsOverAndRestores) {
    plug();
    const std::vector<uint8_t> own(device->ShownRecord().settings().bytes().begin(),
                                   device->ShownRecord().settings().bytes().end());
    LightSyncRecord sync;
    sync.effect = LightSyncRecord::Blink;
    sync.colourMode = 1;
    sync.speed = 0;
    sync.brightness = 2;
    sync.colour = 0x00FF00;
    device->ApplyLightSync(&sync, false, 0);
    SettingsBlock block = device->ShownRecord().settings();
    EXPECT_EQ(block.lightEffect(), EffectBlink);
    EXPECT_TRUE(block.rgbMode());
    EXPECT_EQ(block.lightSpeed(), 1);
    EXPECT_EQ(block.logoColour(), 0x00FF00u);
    EXPECT_EQ(emulator->liveSettings()[2], 0x82);
    sync.colour = 0xFF0000; // a second colour keeps the first backup
    device->ApplyLightSync(&sync, false, 0);
    device->ApplyLightSync(nullptr, false, 0);
    EXPECT_TRUE(std::equal(own.begin(), own.end(), block.bytes().begin()));
    EXPECT_EQ(emulator->liveSettings()[2], own[2]);

    // A commit keeps the synced lighting.
    device->ApplyLightSync(&sync, true, 0);
    device->ApplyLightSync(nullptr, false, 0);
    EXPECT_EQ(block.logoColour(), 0xFF0000u);
}

TEST_P(Rv31OnBus, UnansweredCommands) {
    sim::SimFaults faults;
    faults.unansweredCommands = {1};
    pending->setFaults(faults);
    plug();
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 1"}));
    EXPECT_TRUE(device->DataLoaded);
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::NoAnswer);
    EXPECT_EQ(device->LastProblem(), "reading the RV31 stopped: command 1 was not answered");

    faults.unansweredCommands = {2};
    emulator->setFaults(faults);
    setFunction(device->ShownRecord(), 4, VolumeUp);
    clearLog();
    device->BeginOperation();
    device->Apply(true);
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 2"}));
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::NoAnswer);
    // Saved all the same, and the desktop got the pointer settings.
    device->LoadProfiles();
    EXPECT_EQ(device->ShownRecord().assignedFunction(4)[1], 28);
    EXPECT_EQ(host.pointerSettings.size(), 2u); // attach and apply
}

TEST_P(Rv31OnBus, FailedPageReadEndsTheReadWithoutWriteBack) {
    sim::SimFaults faults;
    faults.failingRequests = {{sim::SimTransferKind::GetFeature, 0x42, 20}};
    pending->setFaults(faults);
    pending->setActiveProfileBytes(9, 0); // would be written back after a full read
    plug();
    const auto lines = sequence();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "command 2"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "get 42"), 20);
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::TransferFailed);
}

// A settings block answered with 10 of its 298 bytes is a failed read, not data: nothing
// is written back, on either bus.
TEST_P(Rv31OnBus, ShortFeatureAnswerEndsTheReadWithoutWriteBack) {
    sim::SimFaults faults;
    faults.featureAnswerBytes = 10;
    pending->setFaults(faults);
    pending->setActiveProfileBytes(9, 0); // would be written back after a full read
    plug();
    const auto lines = sequence();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "command 2"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "get 42"), 0);
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::ShortTransfer);
}

TEST_P(Rv31OnBus, ResetWritesDefaultsAndActivates) {
    plug();
    device->SelectProfile(3);
    setFunction(device->ShownRecord(), 0, VolumeUp);
    device->Apply(true);
    ASSERT_EQ(emulator->page(3, 0)[1], 28);
    device->ResetToDefaults();
    EXPECT_EQ(emulator->page(3, 0)[1], LeftClickNameRow);
    EXPECT_EQ(emulator->activeProfile(), 3);
    EXPECT_EQ(device->profiles().profileName(3), QStringLiteral("PROFILE4"));
}

TEST_P(Rv31OnBus, ClosingTheWindowDropsEditsAndRestoresTheMouse) {
    plug();
    device->ShownRecord().settings().setBrightness(0);
    device->PreviewShownProfile();
    EXPECT_EQ(emulator->lastPreviewMarker(), 0x3232);
    device->OnMainWindowClose(false);
    EXPECT_EQ(device->ShownRecord().settings().brightness(), 3);
    EXPECT_EQ(emulator->lastPreviewMarker(), 0);
    EXPECT_EQ(emulator->liveSettings()[4], 3);
    EXPECT_EQ(host.busyDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, Rv31OnBus, EachBus(), busName);

} // namespace
} // namespace kovrant::test
