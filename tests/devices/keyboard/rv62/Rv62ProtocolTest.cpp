// The RV62 object against the emulated keyboard, on the simulated bus and on a hidraw
// node: what attach, apply, previews and the keyboard's own reports send and change, and
// the faults on the way.
#include "Rv62Rig.h"
#include "device/LightSyncRecord.h"
#include "macro/FunctionCatalogue.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace kovrant::test {
namespace {

using keyboard::KeyboardRecord;
using sim::KeyboardEmulator;

constexpr int VolumeUp = 21; // catalogue entry of "Volume +"
constexpr uint8_t VolumeUpRow = 28;

// Every attach begins with these lines; "command 35" comes only when the layout reports the memory
// protocol, as the test without it shows.
std::vector<std::string> attachStart() {
    return {"command 1", "get 10", "get 11", "get 1A", "get 13", "get 12", "command 35"};
}

// Takes a by value and appends b, so calls nest to build one expected sequence.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Copies the catalogue entry's bytes into the slot's assignment from byte 41 on.
void assign(KeyboardRecord record, int slot, int catalogueEntry) {
    const auto bytes = functions::CatalogueEntry(catalogueEntry).bytes();
    std::copy(bytes.begin(), bytes.end(), record.assignment(slot).begin() + 41);
}

// The expected 256-byte key page for a catalogue entry: its bytes first, zeros after, sealed by
// the emulator's sealKeyPage, so it can be stored before attach or compared with what an apply
// wrote.
std::vector<uint8_t> pageOf(const KeyboardEmulator& keyboard, int catalogueEntry) {
    std::vector<uint8_t> page(256, 0);
    const auto bytes = functions::CatalogueEntry(catalogueEntry).bytes();
    std::copy(bytes.begin(), bytes.end(), page.begin());
    keyboard.sealKeyPage(page);
    return page;
}

// The write of an apply that changed nothing but what is listed between 2 and 7.
std::vector<std::string> writeOf(const std::vector<std::string>& changes) {
    // Every apply reads the two bytes at address 0, where the active word is later written, even
    // when no unit changed.
    return join(join({"command 2"}, changes), {"set 40 0x0 2", "get 44", "command 7"});
}

TEST_P(Rv62OnBus, AttachReadsLayoutThenEveryProfileAndWritesNothingBack) {
    plug();
    // Attach reads all five profiles in address order after the start lines and writes nothing
    // after them.
    EXPECT_EQ(sequence(), join(attachStart(), profileReads()));
    ASSERT_TRUE(device->Layout());
    EXPECT_TRUE(device->ProtocolSupported());
    EXPECT_FALSE(device->HardwareError);
    EXPECT_TRUE(emulator->anomalies().empty());
}

TEST_P(Rv62OnBus, AttachAdoptsWhatTheKeyboardHolds) {
    pending->setKeyPage(2, 20, pageOf(*pending, VolumeUp));
    std::vector<uint8_t> settings = pending->factorySettings();
    settings[5] = 8; // wave
    // Sealed so its checksum matches; otherwise attach would treat the block as damaged.
    pending->sealSettings(settings);
    pending->setSettings(4, settings);
    plug();
    EXPECT_EQ(record(2).functionNameRow(20), VolumeUpRow);
    EXPECT_EQ(record(4).settings().currentMode(), 8);
    device->LoadProfiles(); // saved as read
    EXPECT_EQ(record(2).functionNameRow(20), VolumeUpRow);
}

TEST_P(Rv62OnBus, ApplyWritesOnlyTheUnitsThatChanged) {
    plug();
    clearLog();
    device->Apply(true);
    EXPECT_EQ(sequence(), writeOf({})) << "no change, no memory write";

    clearLog();
    assign(record(2), 20, VolumeUp);
    record(2).colours().setColour(5, 0x00FF00);
    device->Apply(true);
    // Profile 2's colours sit at 0x31000 and its pages at 0x32000; key 20's page starts 20 × 256 =
    // 0x1400 into them, inside the 4096-byte unit at 0x33000, which goes as two 2048-byte pieces,
    // each unit announced by set 46 first.
    EXPECT_EQ(sequence(), writeOf({"set 46 0x31000", "set 43 0x31000 362", "set 46 0x33000",
                                   "set 42 0x33000 2048", "set 42 0x33800 2048"}));
    EXPECT_EQ(emulator->keyPage(2, 20), pageOf(*emulator, VolumeUp));
    EXPECT_TRUE(emulator->anomalies().empty());
}

TEST_P(Rv62OnBus, ApplyMakesTheShownProfileActive) {
    plug();
    clearLog();
    device->ShownProfile = 3;
    record(3).settings().setKeyMode(0);
    device->Apply(true);
    // Only profile 3's settings unit (0x40000, 116 bytes) is written; after the two-byte read at 0
    // the active word is written there because the shown profile became active.
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 2", "set 46 0x40000",
                                                    "set 45 0x40000 116", "set 40 0x0 2", "get 44",
                                                    "set 46 0x0", "set 45 0x0 2", "command 7"}));
    EXPECT_EQ(emulator->activeWord(), (std::array<uint8_t, 2>{3, 0xFC}));
    EXPECT_EQ(device->ActiveProfile, 3);
}

TEST_P(Rv62OnBus, DamageIsWrittenBackEvenWhenOnlyAChecksumIsWrong) {
    std::vector<uint8_t> settings = pending->factorySettings();
    settings[114] ^= 0x01; // the data is the defaults', its checksum is not
    pending->setSettings(1, settings);
    std::vector<uint8_t> page = pending->factoryKeyPage();
    page[255] ^= 0x10;
    pending->setKeyPage(0, 0, page);
    plug();
    const auto lines = sequence();
    const auto write = std::find(lines.begin(), lines.end(), "command 2");
    ASSERT_NE(write, lines.end());
    // The damage is healed in the same attach: profile 0's first page unit (0x12000) goes before
    // profile 1's settings (0x20000), in address order.
    EXPECT_EQ(std::vector<std::string>(write, lines.end()),
              writeOf({"set 46 0x12000", "set 42 0x12000 2048", "set 42 0x12800 2048",
                       "set 46 0x20000", "set 45 0x20000 116"}));
    EXPECT_EQ(emulator->settings(1), emulator->factorySettings());
    EXPECT_EQ(emulator->keyPage(0, 0), emulator->factoryKeyPage());
    // Healed: the next connect writes nothing.
    clearLog();
    device->Apply(false);
    EXPECT_EQ(sequence(), writeOf({}));
}

TEST_P(Rv62OnBus, AFailedReadWritesNothingBack) {
    std::vector<uint8_t> settings = pending->factorySettings();
    settings[0] = 0; // no checksum fix: damage noted in profile 0
    pending->setSettings(0, settings);
    sim::SimFaults faults;
    // A 0x42 read fails partway through attach, so the profile reads do not all complete.
    faults.failingRequests.push_back({sim::SimTransferKind::GetFeature, 0x42, 3});
    pending->setFaults(faults);
    plug();
    const auto lines = sequence();
    // After a failed read no repair write may follow, even with damage noted in profile 0.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "command 2"), 0);
    EXPECT_FALSE(device->LastWriteComplete() && device->LastOutcome() == DeviceOutcome::Done);
}

TEST_P(Rv62OnBus, AStoppedWriteKeepsItsCachesAndTheNextApplyResends) {
    plug();
    assign(record(1), 0, VolumeUp);
    assign(record(3), 0, VolumeUp);
    // Profile 1's page unit at 0x22000 never reports ready, so the write stops there and profile
    // 3's unit at 0x42000 is left undone.
    emulator->setNotReadyPollsOnce(0x42, 0x22000, KeyboardEmulator::NeverReady);
    clearLog();
    device->Apply(false);
    EXPECT_FALSE(device->LastWriteComplete() && device->LastOutcome() == DeviceOutcome::Done);
    auto lines = sequence();
    EXPECT_EQ(lines.back(), "command 7") << "the keyboard still leaves its write mode";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "set 46 0x42000"), 0) << "later profiles wait";

    emulator->setNotReadyPolls(0);
    clearLog();
    device->Apply(false);
    // Both units are still dirty, so the next apply sends them in address order.
    EXPECT_EQ(sequence(),
              writeOf({"set 46 0x22000", "set 42 0x22000 2048", "set 42 0x22800 2048",
                       "set 46 0x42000", "set 42 0x42000 2048", "set 42 0x42800 2048"}));
}

TEST_P(Rv62OnBus, AFailedUnitAnnouncementEndsTheLoop) {
    plug();
    assign(record(0), 0, VolumeUp);
    sim::SimFaults faults;
    // Every set 46 fails, so no unit data may follow the first announcement.
    faults.failingSetFeatures = {0x46};
    emulator->setFaults(faults);
    clearLog();
    device->Apply(false);
    // The loop ends at the failed announcement, but the two-byte read at 0 and command 7 still
    // close the write.
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 2", "set 46 0x12000", "set 40 0x0 2",
                                                    "get 44", "command 7"}));
    emulator->setFaults({});
    clearLog();
    device->Apply(false);
    EXPECT_EQ(sequence(),
              writeOf({"set 46 0x12000", "set 42 0x12000 2048", "set 42 0x12800 2048"}));
}

TEST_P(Rv62OnBus, WithoutTheMemoryProtocolNothingIsReadOrWritten) {
    pending->setMemoryProtocol(false);
    plug();
    // Attach stops before command 35 and reads no profile; an apply then sends only its bracketing
    // commands and keeps the outcome.
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 1", "get 10", "get 11", "get 1A",
                                                    "get 13", "get 12"}));
    EXPECT_TRUE(device->HardwareError);
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::FirmwareUnsupported);
    clearLog();
    assign(record(0), 0, VolumeUp);
    device->Apply(true);
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 2", "command 7"}));
    EXPECT_EQ(device->LastOutcome(), DeviceOutcome::FirmwareUnsupported);
}

TEST_P(Rv62OnBus, AFailedLayoutReadLeavesTheLayoutAbsent) {
    sim::SimFaults faults;
    // The layout comes from the "get 1A" of the attach start; failing it leaves no layout, row 0
    // and no LED mirroring.
    faults.failingGetFeatures = {0x1A};
    pending->setFaults(faults);
    plug();
    EXPECT_FALSE(device->Layout());
    EXPECT_EQ(device->LayoutRow(), 0);
    EXPECT_TRUE(device->HardwareError);
    EXPECT_FALSE(device->MirrorLeds());
}

TEST_P(Rv62OnBus, OddLayoutBytesAreKeptInRange) {
    // 40 LED columns are clamped to 32, and layout index 9, being 8 or more, falls back to row 0.
    pending->setLayoutReport(std::array<uint8_t, 7>{0, 0, 8, 40, 8, 40, 0x81 | 9 << 2});
    plug();
    ASSERT_TRUE(device->Layout());
    EXPECT_EQ(device->Layout()->ledColumns, 32);
    EXPECT_EQ(device->LayoutRow(), 0);
}

TEST_P(Rv62OnBus, AStatusReportUpdatesOnlyTheActiveProfile) {
    plug();
    device->ShownProfile = 1; // shown in a hidden window
    // A copy of profile 1's bytes, so later changes to the record can be compared against it.
    const std::vector<uint8_t> shownBefore(record(1).settings().bytes().begin(),
                                           record(1).settings().bytes().end());
    const uint16_t storedChecksum = record(0).settings().checksum();
    // The setting changes on the keyboard; the status report for profile 0 that follows brings it
    // in.
    deliverInput([&] { emulator->userChangesSetting(3, 0); }); // key mode: standard
    sendStatus(0);
    EXPECT_EQ(record(0).settings().keyMode(), 0);
    // Only the data is taken from the report; the checksum stored with the profile stays as it
    // was.
    EXPECT_EQ(record(0).settings().checksum(), storedChecksum);
    EXPECT_TRUE(std::ranges::equal(record(1).settings().bytes(), shownBefore));

    clearLog();
    // Profile 7 is beyond the five: it is ignored, the active profile stays 0 and no settings get
    // follows; log() is read directly because sequence() drops get 14.
    sendStatus(7); // no such profile
    EXPECT_EQ(device->ActiveProfile, 0);
    EXPECT_EQ(std::count(log().begin(), log().end(), std::string("get 14")), 0);
}

TEST_P(Rv62OnBus, AProfileKeyIsAdopted) {
    plug();
    // With the window visible the shown profile follows the active one, and the choice is stored.
    host.windowVisible = true;
    deliverInput([&] { emulator->userSelectsProfile(2); });
    EXPECT_EQ(device->ActiveProfile, 2);
    EXPECT_EQ(device->ShownProfile, 2);
    EXPECT_EQ(device->profiles().loadActiveProfile(), 2);
}

TEST_P(Rv62OnBus, SettingsChangedOnTheKeyboardAreReadBackLater) {
    plug();
    clearLog();
    deliverInput([&] { emulator->userPressesLightingKey(); });
    const uint8_t mode = emulator->settings(0)[5];
    // The re-read is not immediate: the wait allows up to 3 seconds, after which only profile 0
    // has been read again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return record(0).settings().currentMode() == mode; }, 3000));
    EXPECT_EQ(sequence(), join({"command 1"}, profileReads(0)));
}

TEST_P(Rv62OnBus, ReportsAreIgnoredWhileTheFirmwareIsUnsupported) {
    plug();
    // Zero marks the firmware unsupported; reports arriving then change nothing.
    device->FirmwareSupported = 0;
    deliverInput([&] { emulator->userSelectsProfile(4); });
    EXPECT_EQ(device->ActiveProfile, 0);
}

TEST_P(Rv62OnBus, APreviewIsBracketedAndCarriesWhatChanged) {
    plug();
    clearLog();
    record(0).settings().setLightingOn(false);
    device->Preview(TClassDevice20QPL::PreviewSettings);
    // A settings preview is set 14 between command 33 and command 34, and byte 0 of what it sends
    // is 0 once lighting is switched off.
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 33", "set 14", "command 34 00 00"}));
    EXPECT_EQ(emulator->lastSettingsPreview()->at(0), 0);

    clearLog();
    device->ShownProfile = 2;
    device->SetLockPaintBits(0x02);
    device->Preview(TClassDevice20QPL::PreviewColours);
    // A colour preview is set 20 carrying 360 bytes; the two bytes after command 34 differ with
    // the shown profile and lock paint bits set here.
    EXPECT_EQ(sequence(), (std::vector<std::string>{"command 33", "set 20", "command 34 02 01"}));
    EXPECT_EQ(emulator->lastColourPreview()->size(), 360u);
}

TEST_P(Rv62OnBus, ADeferredPreviewTakesEverythingPendingAtOnce) {
    plug();
    clearLog();
    // Deferred previews send nothing at once; the pending ones go together later.
    device->Preview(TClassDevice20QPL::PreviewColours, true);
    device->Preview(TClassDevice20QPL::PreviewSettings, true);
    EXPECT_TRUE(sequence().empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return device->PendingPreview() == 0; }, 2000));
    // One bracket carries both, settings before colours, though colours were asked for first.
    EXPECT_EQ(sequence(),
              (std::vector<std::string>{"command 33", "set 14", "set 20", "command 34 00 00"}));
}

TEST_P(Rv62OnBus, TheLivePreviewIsDroppedOnlyOnceSent) {
    plug();
    clearLog();
    // Nothing was previewed, so closing sends nothing.
    device->OnMainWindowClose(true);
    EXPECT_TRUE(sequence().empty());
    device->Preview(TClassDevice20QPL::PreviewSettings);
    clearLog();
    device->OnMainWindowClose(false);
    // After a preview, closing sends command 35, then command 1 and profile 0's reads, and clears
    // the sent flag.
    EXPECT_EQ(sequence(), join({"command 35", "command 1"}, profileReads(0)));
    EXPECT_FALSE(device->PreviewWasSent());
}

TEST_P(Rv62OnBus, LightSyncDrivesTheCurrentModeAndGivesItBack) {
    plug();
    // Profile 0's own bytes, to check they come back once light sync ends.
    const std::vector<uint8_t> own(record(0).settings().bytes().begin(),
                                   record(0).settings().bytes().end());
    // Pairs of light sync effect and the current mode each is expected to select.
    const std::pair<uint8_t, int> effects[] = {{0, 0}, {1, 1}, {2, 7}, {3, 3}, {9, 3}};
    for (const auto& [effect, mode] : effects) {
        LightSyncRecord sync;
        sync.effect = effect;
        sync.colour = 0x00FF00;
        sync.colourMode = 1;
        sync.speed = 2;
        sync.brightness = 1;
        device->ApplyLightSync(&sync, false, 0);
        const keyboard::SettingsBlock settings = record(0).settings();
        EXPECT_EQ(settings.currentMode(), mode) << int(effect);
        EXPECT_EQ(settings.current().colour(), 0x00FF00u);
        EXPECT_TRUE(settings.current().random());
        EXPECT_EQ(settings.current().speed(), 2);
        EXPECT_EQ(settings.current().brightness(), 1);
    }
    // The keyboard received the last mode live, not only the record.
    EXPECT_EQ(emulator->liveSettings()[5], 3);
    // A null record ends light sync and restores the profile's own bytes.
    device->ApplyLightSync(nullptr, false, 0);
    EXPECT_TRUE(std::ranges::equal(record(0).settings().bytes(), own));
}

TEST_P(Rv62OnBus, ResetWritesDefaultsThenReadsTheProfileBack) {
    plug();
    record(0).settings().setKeyMode(0);
    // The key mode change is applied first, so the reset has a stored change to undo.
    device->Apply(true);
    clearLog();
    device->ResetToDefaults();
    EXPECT_EQ(record(0).settings().keyMode(), 1);
    // Reset writes profile 0's settings (0x10000, 116 bytes) as defaults, then sends command 113
    // and re-reads profile 0.
    EXPECT_EQ(sequence(), join(writeOf({"set 46 0x10000", "set 45 0x10000 116"}),
                               join({"command 113", "command 1"}, profileReads(0))));
    EXPECT_EQ(emulator->settings(0), emulator->factorySettings());
}

TEST_P(Rv62OnBus, TheMacroIndicatorFollowsRecording) {
    plug();
    device->OnMacroRecording(true);
    EXPECT_EQ(emulator->macroIndicator(), 1);
    device->OnMacroRecording(false);
    EXPECT_EQ(emulator->macroIndicator(), 0);
}

TEST_P(Rv62OnBus, TheProfilesKeyRepeatGoesToTheSessionAndBackWhenLeftUnapplied) {
    using platform::KeyboardSetting;
    // The session starts with values unlike the profile's 1 and 31, so plugging must push the
    // profile's repeat into it.
    host.session.SetValue(KeyboardSetting::RepeatDelay, 3);
    host.session.SetValue(KeyboardSetting::RepeatRate, 10);
    plug();
    EXPECT_EQ(host.session.Read(KeyboardSetting::RepeatDelay), 1);
    EXPECT_EQ(host.session.Read(KeyboardSetting::RepeatRate), 31);

    device->SetRepeatNow(2, 40); // a rate beyond the range is kept to it
    EXPECT_EQ(host.session.Read(KeyboardSetting::RepeatDelay), 2);
    EXPECT_EQ(host.session.Read(KeyboardSetting::RepeatRate), 31);
    EXPECT_EQ(record(0).repeatDelay(), 2);
    const size_t writes = host.session.KeyboardWrites().size();
    device->SetRepeatNow(2, 31);
    EXPECT_EQ(host.session.KeyboardWrites().size(), writes) << "nothing written that is the same";

    device->OnMainWindowClose(false);
    EXPECT_EQ(host.session.Read(KeyboardSetting::RepeatDelay), 1) << "put back without Apply";
    EXPECT_EQ(record(0).repeatDelay(), 1);

    device->SetRepeatNow(0, 5);
    device->Apply(true);
    device->OnMainWindowClose(false);
    EXPECT_EQ(host.session.Read(KeyboardSetting::RepeatDelay), 0) << "kept by Apply";
    EXPECT_EQ(host.session.Read(KeyboardSetting::RepeatRate), 5);
}

TEST_P(Rv62OnBus, ARereadWaitsForAWriteInProgress) {
    plug();
    assign(record(0), 0, VolumeUp);
    // The write below keeps polling a ready byte that fails to come for a while (the
    // program runs between polls); meanwhile the keyboard announces a change of its own,
    // whose re-read falls due in the middle of the write.
    sim::SimFaults faults;
    // Polls 1 to 600 of 0x16 fail, stretching the write long enough for the change announced at
    // 100 ms to fall due inside it.
    for (int poll = 1; poll <= 600; ++poll)
        faults.failingRequests.push_back({sim::SimTransferKind::GetFeature, 0x16, poll});
    emulator->setFaults(faults);
    QTimer::singleShot(100, [&] { emulator->userChangesSetting(3, 0); });
    clearLog();
    device->Apply(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto lines = sequence();
            // Waits until exactly one command 1, the re-read, has been logged.
            return std::count(lines.begin(), lines.end(), std::string("command 1")) == 1;
        },
        3000));
    const auto lines = sequence();
    const auto end = std::find(lines.begin(), lines.end(), "command 7");
    const auto reread = std::find(lines.begin(), lines.end(), "command 1");
    EXPECT_LT(end - lines.begin(), reread - lines.begin()) << "the write is whole before the read";
    EXPECT_TRUE(emulator->anomalies().empty());
}

// Each test above runs once per bus backend that EachBus lists.
INSTANTIATE_TEST_SUITE_P(Bus, Rv62OnBus, EachBus(), busName);

TEST(Rv62Objects, AStoredActiveProfileOutOfRangeReadsAsTheFirst) {
    test::ProtocolHost host(std::make_unique<platform::SimulatedHidBackend>());
    QDir().mkpath(host.configFolder());
    QFile config(QDir(host.configFolder()).filePath(QStringLiteral("config_RV62.ini")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // An active profile of 9, beyond the five profiles, written before the object is made so its
    // constructor reads it.
    config.write("[Setting]\nActiveProfile=9\n");
    config.close();
    TClassDevice20QPL keyboard(host);
    EXPECT_EQ(keyboard.ActiveProfile, 0);
    EXPECT_EQ(keyboard.ShownProfile, 0);
}

// Simulator settings for a layout index and, optionally, a keyboard without the memory protocol.
sim::SimSettings layoutSettings(int layout, bool noProtocol = false) {
    sim::SimSettings settings;
    settings.layout = uint8_t(layout);
    settings.noProtocol = noProtocol;
    return settings;
}

// Settings of the --simulate list reach the keyboard and the object follows them.
class Rv62Layouts : public Rv62Test, public ::testing::WithParamInterface<int> {
protected:
    Rv62Layouts()
        : Rv62Test(BusBackend::Simulated, layoutSettings(GetParam())) {}
};

TEST_P(Rv62Layouts, EachReportedLayoutChoosesItsRow) {
    plug();
    // Indices 0 to 7 choose their own row; 8 and above fall back to row 0.
    EXPECT_EQ(device->LayoutRow(), GetParam() < 8 ? GetParam() : 0);
    // Every key with a slot is assignable; the Enter key exists in every form.
    int assignable = 0;
    // Codes 0 to 120 are tried against 104 slots; more than 80 must have a slot.
    for (int j = 0; j < 121; ++j)
        assignable += device->Layout()->keySlot(j, 104).has_value();
    EXPECT_GT(assignable, 80);
}

// 9 and 15 lie beyond 7, to reach the fallback row.
INSTANTIATE_TEST_SUITE_P(Index, Rv62Layouts, ::testing::Values(0, 1, 4, 7, 9, 15));

TEST(Rv62Objects, TwoKeyboardsKeepTheirOwnState) {
    // Each subclass exposes the protected device and plug and gives TestBody an empty body, since
    // ::testing::Test declares it pure virtual, so two fixtures live side by side.
    class First : public Rv62Test {
    public:
        First()
            : Rv62Test(BusBackend::Simulated, layoutSettings(1)) {}
        void TestBody() override {}
        using Rv62Test::device;
        using Rv62Test::plug;
    };
    class Second : public Rv62Test {
    public:
        Second()
            : Rv62Test(BusBackend::Simulated, layoutSettings(6, true)) {}
        void TestBody() override {}
        using Rv62Test::device;
        using Rv62Test::plug;
    };
    First one;
    Second two;
    one.plug();
    two.plug();
    EXPECT_EQ(one.device->LayoutRow(), 1);
    EXPECT_EQ(two.device->LayoutRow(), 6);
    EXPECT_TRUE(one.device->ProtocolSupported());
    EXPECT_FALSE(two.device->ProtocolSupported());
    // Lock paint bits set on one object must not reach the other.
    one.device->SetLockPaintBits(4);
    EXPECT_EQ(two.device->LockPaintBits(), 0);
}

} // namespace
} // namespace kovrant::test
