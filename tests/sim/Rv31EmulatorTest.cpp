// The RV31 emulator as a host sees it on the wire: the read and write sequences, the
// ready byte, the mouse's own buttons and the faults tests plant.
#include "sim/rv31/Rv31Emulator.h"

#include "sim/SimCatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kovrant::sim {
namespace {

using ::testing::ElementsAre;

using Rv31 = Rv31Emulator;

// Host side of the wire, buffers laid out as on hidraw (report id first).
int command(Rv31& mouse, uint8_t code) {
    // Fills a 64-byte output report with the report id and the command code in byte 1, the rest
    // zero. writeOutput answers the number of bytes it took: the tests expect 64, or -1 once the
    // mouse is unplugged.
    std::vector<uint8_t> report(64, 0);
    report[0] = Rv31::IoReportId;
    report[1] = code;
    return mouse.writeOutput(report);
}

// The buffer is one byte longer than the data, to hold the report id. A stall or any short answer
// gives nullopt. Otherwise the id is cut off, so index 0 is the first data byte. For the ready
// byte, dataBytes 1 means a 2-byte buffer, and success means getFeature answered 2.
std::optional<std::vector<uint8_t>> get(Rv31& mouse, uint8_t id, size_t dataBytes) {
    std::vector<uint8_t> report(dataBytes + 1, 0);
    report[0] = id;
    if (mouse.getFeature(report) != int(dataBytes + 1))
        return std::nullopt;
    return std::vector<uint8_t>(report.begin() + 1, report.end());
}

// data is taken by value because the id is inserted at its front. Success needs setFeature to
// accept every byte, the id included.
bool set(Rv31& mouse, uint8_t id, std::vector<uint8_t> data) {
    data.insert(data.begin(), id);
    return mouse.setFeature(data) == int(data.size());
}

// The page report carries the profile, then the page number, then the page content: the same
// address pair that the page address report takes.
bool setPage(Rv31& mouse, uint8_t profile, uint8_t page, const Rv31::Page& content) {
    std::vector<uint8_t> data{profile, page};
    data.insert(data.end(), content.begin(), content.end());
    return set(mouse, Rv31::PageReport, data);
}

// Ready bytes of n polls of feature 0x40.
std::vector<uint8_t> poll(Rv31& mouse, int n) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i)
        bytes.push_back(get(mouse, Rv31::ReadyReport, 1).value_or(std::vector<uint8_t>{0xEE})[0]);
    return bytes;
}

// Reads a 16-bit checksum stored low byte first at index at: bytes 0x87 and 0x5D give 0x5D87.
uint16_t storedSum(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// A button page unlike the factory ones. It is sealed so its stored checksum matches, which lets
// the read tests that check every page's sum pass on it too.
Rv31::Page volumeUpPage() {
    Rv31::Page page{};
    page[0] = 5;  // multimedia key
    page[1] = 28; // "Volume +"
    page[3] = 1;
    page[4] = 0xE9;
    page[5] = 0x10;
    Rv31::sealPage(page);
    return page;
}

// Only the rv31 name yields this emulator; another model name yields a device of some other type.
TEST(Rv31Emulator, CatalogueHandsOutTheRv31Firmware) {
    const auto device = createSimDevice("rv31");
    EXPECT_NE(dynamic_cast<Rv31*>(device.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Rv31*>(createSimDevice("RV53").get()), nullptr);
}

TEST(Rv31Emulator, ChecksumStartsAtItsSeedAndWraps) {
    // With no bytes the sum is the seed alone. 300 bytes of 0xFF add 0x12AD4, and 0x4AB3 + 0x12AD4
    // = 0x15D87 is cut to 16 bits, giving 0x5D87.
    EXPECT_EQ(Rv31::checksum({}), 0x4AB3);
    const std::vector<uint8_t> bytes(300, 0xFF); // 300 * 255 = 0x12AD4
    EXPECT_EQ(Rv31::checksum(bytes), uint16_t(0x4AB3 + 0x12AD4));
}

TEST(Rv31Emulator, ReadSequenceAnswersStatusBlockAndEveryPageInOrder) {
    Rv31 mouse;
    Rv31::Page marked = volumeUpPage();
    mouse.setPage(3, 4, marked);
    // Logging starts only here, so the page set above does not appear in the log that describe
    // reads at the end.
    mouse.recordTransfers({}, true);

    // The status command is answered by a 64-byte input report queued for takeInput, not by the
    // write's return value.
    ASSERT_EQ(command(mouse, Rv31::StatusCommand), 64);
    const auto status = mouse.takeInput();
    ASSERT_TRUE(status);
    ASSERT_EQ(status->size(), 64u);
    EXPECT_EQ((*status)[0], 4);
    EXPECT_EQ((*status)[1], 1); // status
    EXPECT_EQ((*status)[2], 1); // 1000 Hz
    EXPECT_EQ((*status)[3], 1); // level 1
    // Bytes 4 to 21 carry the nine DPI table entries, two bytes each, low byte first. 200 is the
    // first entry, and 5000 is the ninth at 4 + 2 × 8 = 20.
    EXPECT_EQ((*status)[4] | (*status)[5] << 8, 200);
    EXPECT_EQ((*status)[20] | (*status)[21] << 8, 5000);
    EXPECT_EQ((*status)[23], 0); // active profile

    // The block is the active-profile byte, its complement (0 and 0xFF here), then five 59-byte
    // settings records. Each record ends in a checksum over its first 57 bytes, so the block is 2
    // + 5 × 59 = 297 bytes.
    const auto block = get(mouse, Rv31::BlockReport, Rv31::BlockBytes);
    ASSERT_TRUE(block);
    EXPECT_EQ((*block)[0], 0);
    EXPECT_EQ((*block)[1], 0xFF);
    for (size_t p = 0; p < 5; ++p) {
        const std::span settings(block->data() + 2 + 59 * p, 59);
        EXPECT_EQ(storedSum(settings, 57), Rv31::checksum(settings.first(57))) << p;
    }

    for (uint8_t p = 0; p < 5; ++p) {
        // Setting the address to page 0 of profile p lets the next eight page reads walk pages 0
        // to 7, with the read address moving on by one each time.
        ASSERT_TRUE(set(mouse, Rv31::PageAddressReport, {p, 0}));
        for (int j = 0; j < 8; ++j) {
            const auto answer = get(mouse, Rv31::PageReport, Rv31::PageReportBytes);
            ASSERT_TRUE(answer);
            const std::span page(answer->data(), 256);
            EXPECT_TRUE(std::equal(page.begin(), page.end(), mouse.page(p, j).begin()));
            // Bytes 254 and 255 of each page hold the checksum of the 254 bytes before them.
            EXPECT_EQ(storedSum(page, 254), Rv31::checksum(page.first(254)));
        }
    }
    EXPECT_EQ(mouse.page(3, 4), marked);
    // Buttons 1 and 4 of a new mouse: "Left Click" and "DPI Shift".
    EXPECT_EQ(mouse.page(0, 0)[1], 13);
    EXPECT_EQ(mouse.page(0, 3)[1], 173);

    const auto log = Rv31::describe(mouse.transfers());
    // Three entries come from the status command, its input and the block get. Then there are nine
    // per profile: one address set and eight page gets.
    ASSERT_EQ(log.size(), 3u + 5 * 9);
    EXPECT_THAT(
        std::vector(log.begin(), log.begin() + 6),
        ElementsAre("command 1", "input 01", "get 43", "set 41 p=0 page=0", "get 42", "get 42"));
    // Index 3 + 4 × 9 = 39 is where the fifth profile's address set lands.
    EXPECT_EQ(log[3 + 4 * 9], "set 41 p=4 page=0");
}

TEST(Rv31Emulator, PageAddressOutsideTheMemoryStalls) {
    Rv31 mouse;
    // Profile 5 and page 8 are one past the ranges 0 to 4 and 0 to 7, 0xFF is past both, and a
    // single byte is not a full address. Each of these stalls.
    for (const auto& address : {std::vector<uint8_t>{5, 0}, {0, 8}, {0xFF, 0xFF}, {1}}) {
        SCOPED_TRACE(testing::PrintToString(address));
        EXPECT_FALSE(set(mouse, Rv31::PageAddressReport, address));
    }
    // A full-length page write aimed at profile 5 is refused as well.
    std::vector<uint8_t> page(258, 0);
    page[0] = 5;
    EXPECT_FALSE(set(mouse, Rv31::PageReport, page));
    // A short page would leave half a record in the mouse.
    EXPECT_FALSE(set(mouse, Rv31::PageReport, {0, 0, 1, 2, 3}));
    // After all the refused writes, the first page still matches the factory page.
    EXPECT_EQ(mouse.page(0, 0), Rv31::factoryPages()[0]);
}

TEST(Rv31Emulator, ReadsRunOnAcrossProfilesAfterTheLastPage) {
    Rv31 mouse;
    Rv31::Page marked = volumeUpPage();
    mouse.setPage(2, 0, marked);
    // Page 7 is the last page of profile 1. The read after it comes from page 0 of profile 2,
    // where the marked page sits.
    ASSERT_TRUE(set(mouse, Rv31::PageAddressReport, {1, 7}));
    ASSERT_TRUE(get(mouse, Rv31::PageReport, 258));
    const auto next = get(mouse, Rv31::PageReport, 258);
    ASSERT_TRUE(next);
    EXPECT_TRUE(std::equal(marked.begin(), marked.end(), next->begin()));
}

TEST(Rv31Emulator, WriteSequenceStoresBlockAndPagesAndAcknowledgesAfterTheBusyPolls) {
    Rv31 mouse;
    // From here on, every memory write answers two busy polls before the ready byte turns to 1.
    mouse.setNotReadyPolls(2);
    ASSERT_EQ(command(mouse, Rv31::BeginWriteCommand), 64);
    EXPECT_EQ(mouse.takeInput().value_or(std::vector<uint8_t>(2))[1], 2);

    Rv31::Block block = mouse.block();
    // Byte 1 is the complement of byte 0 (3 ^ 0xFF = 0xFC). 2 + 59 × 3 is the first byte of
    // profile 3's record, its report-rate code.
    block[0] = 3;
    block[1] = 0xFC;
    block[2 + 59 * 3] = 8; // profile 3 at 125 Hz
    ASSERT_TRUE(set(mouse, Rv31::BlockReport, {block.begin(), block.end()}));
    EXPECT_THAT(poll(mouse, 3), ElementsAre(0, 0, 1));
    EXPECT_EQ(mouse.block(), block);
    // The block write takes effect at once: the mouse switches to profile 3 and runs its record.
    EXPECT_EQ(mouse.activeProfile(), 3);
    EXPECT_EQ(mouse.liveSettings()[0], 8);

    ASSERT_TRUE(setPage(mouse, 3, 4, volumeUpPage()));
    EXPECT_THAT(poll(mouse, 3), ElementsAre(0, 0, 1));
    EXPECT_EQ(mouse.page(3, 4), volumeUpPage());
    // Two busy answers came from the block write and two from the page write.
    EXPECT_EQ(mouse.notReadyAnswers(), 4);

    ASSERT_EQ(command(mouse, Rv31::EndWriteCommand), 64);
    EXPECT_EQ(mouse.takeInput().value_or(std::vector<uint8_t>(2))[1], 7);
}

TEST(Rv31Emulator, OnePageCanStayBusyOnceWhileTheOthersAcknowledge) {
    Rv31 mouse;
    EXPECT_THAT(poll(mouse, 1), ElementsAre(1)); // idle
    // Only the next write of page 3 of profile 2 is held back, and it is never acknowledged. Other
    // pages keep the default of no busy polls, so page 2 is ready on the first poll.
    mouse.setNotReadyPollsOnce(2, 3, Rv31::NeverReady);
    ASSERT_TRUE(setPage(mouse, 2, 2, volumeUpPage()));
    EXPECT_THAT(poll(mouse, 1), ElementsAre(1));
    ASSERT_TRUE(setPage(mouse, 2, 3, volumeUpPage()));
    // 150 busy polls in a row show that the acknowledgement never comes by itself.
    EXPECT_EQ(poll(mouse, 150), std::vector<uint8_t>(150, 0));
    // The page went in; only its acknowledgement is missing. The next write of it is
    // acknowledged again.
    EXPECT_EQ(mouse.page(2, 3), volumeUpPage());
    ASSERT_TRUE(setPage(mouse, 2, 3, volumeUpPage()));
    EXPECT_THAT(poll(mouse, 1), ElementsAre(1));

    // The next block write alone answers five busy polls before ready. A 297-byte block of zeros
    // is accepted.
    mouse.setBlockNotReadyPollsOnce(5);
    ASSERT_TRUE(set(mouse, Rv31::BlockReport, std::vector<uint8_t>(297, 0)));
    EXPECT_THAT(poll(mouse, 6), ElementsAre(0, 0, 0, 0, 0, 1));
}

TEST(Rv31Emulator, PreviewChangesWhatTheMouseRunsNotItsMemory) {
    Rv31 mouse;
    const Rv31::Block before = mouse.block();
    // -1 means no preview has arrived yet.
    EXPECT_EQ(mouse.lastPreviewMarker(), -1);
    Rv31::Settings preview = Rv31::factorySettings();
    preview[2] = 0x83; // flashing, random colour
    // In a preview, bytes 57 and 58, where a stored record keeps its checksum, are read as a
    // marker, low byte first: 0x32, 0x32 gives 0x3232.
    preview[57] = 0x32;
    preview[58] = 0x32;
    ASSERT_TRUE(set(mouse, Rv31::PreviewReport, {preview.begin(), preview.end()}));
    EXPECT_EQ(mouse.liveSettings(), preview);
    EXPECT_EQ(mouse.lastPreviewMarker(), 0x3232);
    // The preview changes only the running settings; the block in memory is as it was.
    EXPECT_EQ(mouse.block(), before);

    preview[57] = preview[58] = 0;
    ASSERT_TRUE(set(mouse, Rv31::PreviewReport, {preview.begin(), preview.end()}));
    EXPECT_EQ(mouse.lastPreviewMarker(), 0);
    // A preview shorter than a settings record stalls.
    EXPECT_FALSE(set(mouse, Rv31::PreviewReport, {1, 2, 3}));

    // The four tick bytes are read low byte first into 0x12345678.
    ASSERT_TRUE(set(mouse, Rv31::TickReport, {0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(mouse.lastTick(), 0x12345678);
}

TEST(Rv31Emulator, MemoryImageCarriesBlockAndPagesIntoAnotherMouse) {
    Rv31 first;
    Rv31::Block block = first.block();
    block[0] = 2;
    block[1] = 0xFD;
    // 2 + 59 × 2 is the start of the record at index 2, which is also the block's new active
    // profile; byte 7 of that record is changed.
    block[2 + 59 * 2 + 7] = 7; // profile 3, DPI level 1 at code 7
    ASSERT_TRUE(set(first, Rv31::BlockReport, {block.begin(), block.end()}));
    ASSERT_TRUE(setPage(first, 4, 7, volumeUpPage()));
    const std::vector<uint8_t> image = first.memoryImage();
    ASSERT_EQ(image.size(), Rv31::MemoryBytes);
    // The image starts with the block, byte for byte.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), image.begin()));

    // A fresh mouse powers up with it: memory as written, running the active profile, read
    // from the first page; a preview of the first mouse is not memory and does not travel.
    Rv31Emulator second;
    // Reading a page first moves the read address. The later read then shows that restoring starts
    // reads again at page 0 of profile 0.
    ASSERT_TRUE(get(second, Rv31::PageReport, 258)); // moves the read address on
    ASSERT_TRUE(second.restoreMemory(image));
    EXPECT_EQ(second.block(), block);
    EXPECT_EQ(second.page(4, 7), volumeUpPage());
    EXPECT_EQ(second.page(0, 0), Rv31::factoryPages()[0]);
    // After restoring, the mouse runs the record of the active profile named in the restored
    // block.
    EXPECT_EQ(second.liveSettings(), second.settings(2));
    EXPECT_EQ(get(second, Rv31::PageReport, 258)->front(), Rv31::factoryPages()[0][0]);
    EXPECT_EQ(second.memoryImage(), image);

    // An image of another size is refused and leaves the memory alone.
    for (const size_t size : {size_t(0), Rv31::MemoryBytes - 1, Rv31::MemoryBytes + 1}) {
        EXPECT_FALSE(second.restoreMemory(std::vector<uint8_t>(size, 0xAA))) << size;
        EXPECT_EQ(second.memoryImage(), image);
    }
    // The generic firmware of the other models keeps nothing.
    const auto generic = createSimDevice("RV53");
    EXPECT_TRUE(generic->memoryImage().empty());
    EXPECT_FALSE(generic->restoreMemory(image));
}

TEST(Rv31Emulator, MemoryListenerHearsOnlyWritesThatChangeTheMemory) {
    Rv31 mouse;
    int changes = 0;
    // The listener is called once for each write that leaves the memory different from before.
    mouse.setMemoryListener([&] { ++changes; });
    // Commands, polls, reads, previews and ticks leave the memory as it was.
    command(mouse, Rv31::StatusCommand);
    command(mouse, Rv31::BeginWriteCommand);
    poll(mouse, 2);
    ASSERT_TRUE(get(mouse, Rv31::BlockReport, 297));
    ASSERT_TRUE(set(mouse, Rv31::PageAddressReport, {1, 1}));
    const Rv31::Settings preview = Rv31::factorySettings();
    ASSERT_TRUE(set(mouse, Rv31::PreviewReport, {preview.begin(), preview.end()}));
    ASSERT_TRUE(set(mouse, Rv31::TickReport, {1, 2, 3, 4}));
    // Nor does writing the factory page back over itself, or a write that stalls.
    ASSERT_TRUE(setPage(mouse, 0, 0, Rv31::factoryPages()[0]));
    EXPECT_FALSE(setPage(mouse, 5, 0, volumeUpPage()));
    EXPECT_EQ(changes, 0);

    // The first volume-up write changes page 2 of profile 1. Writing the same page again changes
    // nothing and is not reported.
    ASSERT_TRUE(setPage(mouse, 1, 2, volumeUpPage()));
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(setPage(mouse, 1, 2, volumeUpPage()));
    EXPECT_EQ(changes, 1);
    Rv31::Block block = mouse.block();
    block[0] = 1;
    block[1] = 0xFE;
    // Profile 1 is made active, with its complement 0xFE.
    ASSERT_TRUE(set(mouse, Rv31::BlockReport, {block.begin(), block.end()}));
    EXPECT_EQ(changes, 2);

    // A restored image is the memory the next comparison starts from.
    ASSERT_TRUE(mouse.restoreMemory(Rv31().memoryImage()));
    ASSERT_TRUE(setPage(mouse, 0, 0, Rv31::factoryPages()[0]));
    EXPECT_EQ(changes, 2);

    // An empty function removes the listener, so later changes are no longer counted.
    mouse.setMemoryListener({});
    ASSERT_TRUE(setPage(mouse, 1, 3, volumeUpPage()));
    EXPECT_EQ(changes, 2);
}

TEST(Rv31Emulator, OwnButtonsChangeTheActiveProfileAndAnnounceIt) {
    Rv31 mouse;
    // Nine DPI values, which the status reports carry at bytes 4 to 21.
    mouse.setDpiTable({100, 300, 700, 1100, 1500, 2300, 3100, 3900, 4900});
    // Each of the three user actions rewrites the active record and queues its own status report.
    mouse.userSelectsProfile(2);
    mouse.userSelectsDpiLevel(4);
    mouse.userSelectsReportRate(8);

    // Selecting profile 2 rewrites the active-profile byte and its complement 0xFD in the block.
    EXPECT_EQ(mouse.block()[0], 2);
    EXPECT_EQ(mouse.block()[1], 0xFD);
    const Rv31::Settings active = mouse.settings(2);
    EXPECT_EQ(active[0], 8);
    EXPECT_EQ(active[1], 4);
    // The changed record is resealed, so its stored checksum covers the new rate and level.
    EXPECT_EQ(storedSum(active, 57), Rv31::checksum(std::span(active).first(57)));
    EXPECT_EQ(mouse.settings(0), Rv31::factorySettings()); // other profiles untouched
    EXPECT_EQ(mouse.liveSettings(), active);

    std::vector<std::vector<uint8_t>> reports;
    while (auto report = mouse.takeInput())
        reports.push_back(*report);
    // There is one report per action: the last shows every change, while the first shows only the
    // profile change.
    ASSERT_EQ(reports.size(), 3u);
    const std::vector<uint8_t>& last = reports.back();
    EXPECT_EQ(last[1], 1);
    EXPECT_EQ(last[2], 8);
    EXPECT_EQ(last[3], 4);
    // Bytes 4 and 5 hold the first DPI table entry, 100, and bytes 18 and 19 the eighth, 3900,
    // taken from the table set above.
    EXPECT_EQ(last[4] | last[5] << 8, 100);
    EXPECT_EQ(last[18] | last[19] << 8, 3900);
    EXPECT_EQ(last[23], 2);
    EXPECT_EQ(reports[0][23], 2);
    EXPECT_EQ(reports[0][3], 1); // the level profile 2 held before
}

TEST(Rv31Emulator, StatusWithValuesTheFirmwareNeverSendsLeavesMemoryAlone) {
    Rv31 mouse;
    // sendStatus queues the status as given: rate 3 and level 6 go out on the wire, while the
    // stored settings of profile 0 stay factory.
    Rv31::Status status = mouse.currentStatus();
    status.reportRate = 3;
    status.dpiLevel = 6;
    mouse.sendStatus(status);
    const auto report = mouse.takeInput();
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)[2], 3);
    EXPECT_EQ((*report)[3], 6);
    EXPECT_EQ(mouse.settings(0), Rv31::factorySettings());
}

TEST(Rv31Emulator, BrokenActiveProfileIsReadAsPlanted) {
    Rv31 mouse;
    // Plants 7 and its complement 0xF8 as the active-profile bytes, outside profiles 0 to 4. Block
    // reads and the status both report 7 unchanged.
    mouse.setActiveProfileBytes(7, 0xF8);
    const auto block = get(mouse, Rv31::BlockReport, Rv31::BlockBytes);
    ASSERT_TRUE(block);
    EXPECT_EQ((*block)[0], 7);
    ASSERT_EQ(command(mouse, Rv31::StatusCommand), 64);
    const auto status = mouse.takeInput();
    ASSERT_TRUE(status);
    EXPECT_EQ((*status)[23], 7);
    EXPECT_EQ((*status)[3], 1); // runs the first profile meanwhile
}

TEST(Rv31Emulator, FaultsHitTheRequestsTheyName) {
    Rv31 mouse;
    SimFaults faults;
    // An unanswered command is still accepted (64 bytes) but queues no input; other commands
    // answer as usual.
    faults.unansweredCommands = {Rv31::BeginWriteCommand};
    // Only the third page get fails. The count is per kind and report, so the block get is
    // untouched.
    faults.failingRequests = {{SimTransferKind::GetFeature, Rv31::PageReport, 3}};
    mouse.setFaults(faults);

    EXPECT_EQ(command(mouse, Rv31::BeginWriteCommand), 64);
    EXPECT_FALSE(mouse.takeInput());
    EXPECT_EQ(command(mouse, Rv31::StatusCommand), 64);
    EXPECT_TRUE(mouse.takeInput());

    ASSERT_TRUE(set(mouse, Rv31::PageAddressReport, {0, 0}));
    EXPECT_TRUE(get(mouse, Rv31::PageReport, 258));
    EXPECT_TRUE(get(mouse, Rv31::PageReport, 258));
    // The third page get stalls; the fourth succeeds again.
    EXPECT_FALSE(get(mouse, Rv31::PageReport, 258));
    EXPECT_TRUE(get(mouse, Rv31::PageReport, 258));
    EXPECT_TRUE(get(mouse, Rv31::BlockReport, 297));

    // Counting starts again with the next set of faults.
    mouse.setFaults(faults);
    // With the faults set again the count restarts, so this first page get passes.
    EXPECT_TRUE(get(mouse, Rv31::PageReport, 258));
}

// The host says how long it waits; the device says how long it holds a request.
TEST(Rv31Emulator, AHeldRequestWaitsOutItsHoldUnlessTheHostGivesUpFirst) {
    using namespace std::chrono_literals;
    Rv31 mouse;
    SimFaults faults;
    // The first block get is held 60 s, the second 5 ms, and the first block set 60 s. holdOfNext
    // reports the hold the next matching request will get, which is 0 ms once the list is used up.
    faults.heldRequests = {{{SimTransferKind::GetFeature, Rv31::BlockReport, 1}, 60s},
                           {{SimTransferKind::GetFeature, Rv31::BlockReport, 2}, 5ms},
                           {{SimTransferKind::SetFeature, Rv31::BlockReport, 1}, 60s}};
    mouse.setFaults(faults);
    std::vector<uint8_t> report(Rv31::BlockBytes + 1, 0);
    report[0] = Rv31::BlockReport;

    EXPECT_EQ(mouse.holdOfNext(SimTransferKind::GetFeature, Rv31::BlockReport), 60s);
    // The host waits only 10 ms, less than the 60 s hold, so the get times out. The 5 ms hold fits
    // inside 10 ms, so the next get succeeds.
    EXPECT_EQ(mouse.getFeature(report, 10ms), SimDevice::TimedOut);
    EXPECT_EQ(mouse.holdOfNext(SimTransferKind::GetFeature, Rv31::BlockReport), 5ms);
    EXPECT_EQ(mouse.getFeature(report, 10ms), int(report.size()));
    EXPECT_EQ(mouse.holdOfNext(SimTransferKind::GetFeature, Rv31::BlockReport), 0ms);

    // A write the host gave up on never reached the memory.
    report[1] = 3;
    // Profile 3 with its complement: had this write arrived, the active profile would have
    // changed.
    report[2] = 3 ^ 0xFF;
    EXPECT_EQ(mouse.setFeature(report, 10ms), SimDevice::TimedOut);
    EXPECT_EQ(mouse.activeProfile(), 0);

    // Pulling the cable ends a hold at once, however long the host would wait.
    faults.heldRequests = {{{SimTransferKind::GetFeature, Rv31::BlockReport, 1}, 60s}};
    mouse.setFaults(faults);
    // Another thread unplugs the mouse after 20 ms. getFeature, given no timeout, then returns -1
    // instead of waiting out the 60 s hold.
    std::thread puller([&] {
        std::this_thread::sleep_for(20ms);
        mouse.unplug();
    });
    EXPECT_EQ(mouse.getFeature(report), -1);
    puller.join();
}

TEST(Rv31Emulator, UnplugInTheMiddleOfAWriteFailsEverythingAfter) {
    Rv31 mouse;
    SimFaults faults;
    // The second page set unplugs the mouse before the page is stored.
    faults.unplugAt = SimRequestMatch{SimTransferKind::SetFeature, Rv31::PageReport, 2};
    mouse.setFaults(faults);
    // A status report is queued so the hang-up below can be seen to drop queued input.
    mouse.sendStatus(mouse.currentStatus());

    ASSERT_TRUE(setPage(mouse, 0, 0, volumeUpPage()));
    EXPECT_FALSE(setPage(mouse, 0, 1, volumeUpPage()));
    EXPECT_FALSE(mouse.isPluggedIn());
    EXPECT_EQ(mouse.page(0, 1), Rv31::factoryPages()[1]);
    EXPECT_FALSE(get(mouse, Rv31::ReadyReport, 1));
    // After the unplug every transfer fails: gets stall and output writes return -1.
    EXPECT_EQ(command(mouse, Rv31::EndWriteCommand), -1);
    // A reader waiting for input sees the hang-up; queued input is gone.
    std::array<uint8_t, 64> buffer{};
    const std::atomic<bool> interrupted = false;
    // waitInput returns -1 instead of handing back the status report queued before the unplug.
    EXPECT_EQ(mouse.waitInput(buffer, interrupted), -1);

    // Plugging in again and clearing the faults lets the mouse take the same write.
    mouse.plug();
    mouse.setFaults({});
    EXPECT_TRUE(setPage(mouse, 0, 1, volumeUpPage()));
}

} // namespace
} // namespace kovrant::sim
