// Plain feature reads and writes: their guards, their buffer and their answers.
#include "TransportFixture.h"
#include "device/FeatureBuffer.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"

#include <gmock/gmock.h>

#include <array>

namespace kovrant::test {
namespace {

using ::testing::Each;

using Rv31 = RecordingDevice<TClassDevice20XB3>;

// Report id used throughout; SettingsBytes below is its full data length, so every read and write
// of it here moves the whole report.
constexpr uint8_t Settings = 0x20; // 59 data bytes on the RV31
constexpr uint16_t SettingsBytes = 59;

// The device object is added before the emulator is plugged, so plug() returns only after the
// object has attached to it.
class FeatureTransfer : public TransportFixture {
protected:
    FeatureTransfer()
        : device(addObject<Rv31>())
        , emulator(plug("RV31")) {}

    // Counts every transfer the emulator has recorded since it was plugged, the attach's own
    // included, so tests compare counts taken before and after rather than absolute values.
    size_t requests() const { return emulator.transfers().size(); }

    Rv31& device;
    sim::SimDevice& emulator;
};

TEST_F(FeatureTransfer, EmptyTransfersAreRefusedWithoutARequest) {
    std::array<uint8_t, 4> data{};
    const size_t before = requests();
    // Zero-length reads and writes, and a write with no source, are all refused before any
    // transfer reaches the emulator.
    EXPECT_FALSE(device.GetFeatureReport(Settings, data.data(), 0));
    EXPECT_FALSE(device.SetFeatureReport(Settings, data.data(), 0));
    EXPECT_FALSE(device.SetFeatureReport(Settings, nullptr, 4));
    EXPECT_EQ(requests(), before);
}

TEST_F(FeatureTransfer, ReadGivesBackWhatWasWritten) {
    std::array<uint8_t, SettingsBytes> written{};
    // Values 1 to 59, so no byte is zero and every position differs from the others; a shifted or
    // dropped byte would break the comparison.
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = uint8_t(i + 1);
    ASSERT_TRUE(device.SetFeatureReport(Settings, written.data(), SettingsBytes));
    std::array<uint8_t, SettingsBytes> read{};
    ASSERT_TRUE(device.GetFeatureReport(Settings, read.data(), SettingsBytes));
    EXPECT_EQ(read, written);
    // A read without a place for the data still asks the device.
    EXPECT_TRUE(device.GetFeatureReport(Settings, nullptr, SettingsBytes));
}

TEST_F(FeatureTransfer, AnswerCarryingAnotherIdFailsAndLeavesOutUnchanged) {
    const std::array<uint8_t, SettingsBytes> written{1, 2, 3};
    ASSERT_TRUE(device.SetFeatureReport(Settings, written.data(), SettingsBytes));
    sim::SimFaults faults;
    // The emulator answers a request for 0x20 with a report carrying 0x21.
    faults.featureAnswerId = Settings + 1;
    emulator.setFaults(faults);
    std::array<uint8_t, SettingsBytes> out;
    // The 0xAA fill shows whether any byte of the wrong answer was copied into out.
    out.fill(0xAA);
    EXPECT_FALSE(device.GetFeatureReport(Settings, out.data(), SettingsBytes));
    EXPECT_THAT(out, Each(0xAA));
    EXPECT_EQ(device.LastTransferOutcome(), DeviceOutcome::WrongAnswer);
}

TEST_F(FeatureTransfer, StalledRequestFails) {
    sim::SimFaults faults;
    // Both directions stall for Settings only, which the later read of 0x3F relies on.
    faults.failingGetFeatures = {Settings};
    faults.failingSetFeatures = {Settings};
    emulator.setFaults(faults);
    std::array<uint8_t, SettingsBytes> out;
    out.fill(0xAA);
    EXPECT_FALSE(device.GetFeatureReport(Settings, out.data(), SettingsBytes));
    EXPECT_THAT(out, Each(0xAA));
    EXPECT_EQ(device.LastTransferOutcome(), DeviceOutcome::TransferFailed);
    EXPECT_FALSE(device.SetFeatureReport(Settings, out.data(), SettingsBytes));
    EXPECT_EQ(device.LastTransferOutcome(), DeviceOutcome::TransferFailed);
    // Other reports are unaffected.
    EXPECT_TRUE(device.GetFeatureReport(0x3F, out.data(), 4));
}

// The request has room for every data byte asked for; the mouse answers its 297, which is no
// answer to 1025 and fails the read.
TEST_F(FeatureTransfer, LongReadMovesItsIdAndEveryDataByte) {
    // 1025 data bytes with no destination: only the outgoing request and the outcome are checked.
    EXPECT_FALSE(device.GetFeatureReport(0x43, nullptr, 1025));
    EXPECT_EQ(device.LastTransferOutcome(), DeviceOutcome::ShortTransfer);
    // back() is this read's request, since nothing is sent after it.
    const sim::SimTransfer request = emulator.transfers().back();
    EXPECT_EQ(request.kind, sim::SimTransferKind::GetFeature);
    // The report id plus 1025 data bytes; this size is past the 1024 data bytes that FeatureBuffer
    // keeps off the heap.
    EXPECT_EQ(request.bytes.size(), 1026u);
    EXPECT_EQ(request.bytes[0], 0x43);
}

TEST(FeatureBufferTest, UpTo1024DataBytesStayOffTheHeap) {
    struct Case {
        size_t dataBytes;
        bool onHeap;
    };
    // The cases sit on both sides of the limit: 1024 data bytes still fit inline, while 1025 moves
    // the buffer to the heap.
    for (const Case c : {Case{1, false}, Case{1024, false}, Case{1025, true}, Case{4096, true}}) {
        SCOPED_TRACE(c.dataBytes);
        FeatureBuffer buffer(0x42, c.dataBytes);
        EXPECT_EQ(buffer.onHeap(), c.onHeap);
        // bytes() is the id followed by the data, and data() is the data alone; the ASSERT keeps
        // the index 0 read below valid.
        ASSERT_EQ(buffer.bytes().size(), c.dataBytes + 1);
        EXPECT_EQ(buffer.data().size(), c.dataBytes);
        EXPECT_EQ(buffer.bytes()[0], 0x42);
        EXPECT_THAT(buffer.data(), Each(0));
    }
}

} // namespace
} // namespace kovrant::test
