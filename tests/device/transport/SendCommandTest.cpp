// The command exchange: what goes out on the wire, and what ends the wait for the answer.
#include "TransportFixture.h"
#include "tests/device/PlainRv31.h"

#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>
#include <iostream>

namespace kovrant::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

using Rv31 = RecordingDevice<PlainRv31>;

// Command code; a wait ends only on a reply whose first data byte equals it.
constexpr uint8_t Command = 0x21;

// Keeps only output reports, dropping the feature gets and sets of the attach, so index 0 is the
// first command the test sent.
std::vector<sim::SimTransfer> outputs(const sim::SimDevice& emulator) {
    std::vector<sim::SimTransfer> result;
    for (const sim::SimTransfer& transfer : emulator.transfers())
        if (transfer.kind == sim::SimTransferKind::Output)
            result.push_back(transfer);
    return result;
}

// An input report of the RV31's vendor collection: id 4 and 63 data bytes.
std::vector<uint8_t> reply(uint8_t code) {
    // Byte 0 is the report id and byte 1 the first data byte, which the transport compares with
    // the command code.
    std::vector<uint8_t> report(64, 0);
    report[0] = 4;
    report[1] = code;
    return report;
}

// Runs step() on every pass of the event loop while the object's command is in flight.
class WhileBusy {
public:
    // A 0 ms timer fires on every pass of the event loop, and SendCommand waits by running that
    // loop, so step runs during the wait; the Busy check keeps it idle outside one. The device is
    // captured by reference, so a WhileBusy must not outlive it.
    WhileBusy(const TClassDevice& device, std::function<void()> step) {
        QObject::connect(&timer_, &QTimer::timeout, [&device, step = std::move(step)] {
            if (device.Busy)
                step();
        });
        timer_.start(0);
    }

private:
    QTimer timer_;
};

class SendCommand : public TransportFixture {
protected:
    SendCommand()
        : device(addObject<Rv31>())
        , emulator(plug("RV31")) {}

    Rv31& device;
    sim::SimDevice& emulator;
};

TEST_F(SendCommand, PayloadOf252BytesIsRefusedWithoutAWrite) {
    const std::vector<uint8_t> payload(252, 0x5A);
    EXPECT_FALSE(device.SendCommand(Command, 0, payload.data(), 252));
    EXPECT_TRUE(outputs(emulator).empty());
    EXPECT_EQ(device.Busy, 0);

    // 251 is the largest length accepted; 252 above was refused before any write.
    EXPECT_TRUE(device.SendCommand(Command, 0, payload.data(), 251));
    const auto sentReports = outputs(emulator);
    ASSERT_EQ(sentReports.size(), 1u);
    const std::vector<uint8_t>& sent = sentReports[0].bytes;
    // The output report is 64 bytes on this device: the payload is cut there.
    EXPECT_EQ(sent.size(), 64u);
    // Layout: byte 0 id, 1 code, 2–3 parameter, 4 payload length, then the payload. Only 59
    // payload bytes (5 to 63) fit in the 64-byte report, yet the length byte still says 251.
    EXPECT_EQ(sent[4], 251);
    EXPECT_THAT(std::vector(sent.begin() + 5, sent.end()), Each(0x5A));
}

TEST_F(SendCommand, ReportCarriesIdCodeParameterAndLengthAndZerosBehind) {
    // Parameter 0x1234 goes out low byte first, as 0x34 then 0x12.
    ASSERT_TRUE(device.SendCommand(Command, 0x1234, nullptr, 0));
    const uint8_t payload[3] = {7, 8, 9};
    ASSERT_TRUE(device.SendCommand(Command, 0x00FF, payload, 3));

    const auto sent = outputs(emulator);
    ASSERT_EQ(sent.size(), 2u);
    const std::vector<uint8_t>& bare = sent[0].bytes;
    ASSERT_EQ(bare.size(), 64u);
    EXPECT_THAT(std::vector(bare.begin(), bare.begin() + 5),
                ElementsAre(4, Command, 0x34, 0x12, 0));
    EXPECT_THAT(std::vector(bare.begin() + 5, bare.end()), Each(0));

    const std::vector<uint8_t>& full = sent[1].bytes;
    EXPECT_THAT(std::vector(full.begin(), full.begin() + 8),
                ElementsAre(4, Command, 0xFF, 0x00, 3, 7, 8, 9));
    EXPECT_THAT(std::vector(full.begin() + 8, full.end()), Each(0));
    // The emulator answered with the command code, which is what ended the wait.
    EXPECT_EQ(device.LastReplyCode, Command);
}

TEST_F(SendCommand, ShortWriteFails) {
    sim::SimFaults faults;
    // The emulator claims only 63 of the 64 bytes were written.
    faults.outputBytesWritten = 63;
    emulator.setFaults(faults);
    EXPECT_FALSE(device.SendCommand(Command, 0, nullptr, 0));
    // One write only: a short write is not retried.
    EXPECT_EQ(outputs(emulator).size(), 1u);
    EXPECT_EQ(device.LastTransferOutcome(), DeviceOutcome::ShortTransfer);
}

// The gap is kept in real time; the emulator stamps each request with the host's clock.
TEST_F(SendCommand, BackToBackTransfersAreAtLeastTwoMillisecondsApart) {
    uint8_t data[4] = {};
    const size_t before = emulator.transfers().size();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(device.GetFeatureReport(0x3F, data, 4));
        ASSERT_TRUE(device.SetFeatureReport(0x3F, data, 4));
        ASSERT_TRUE(device.SendCommand(Command, 0, nullptr, 0));
    }
    const auto transfers = emulator.transfers();
    // Starting at UINT32_MAX lets any measured gap replace it; ticks are unsigned milliseconds
    // from the host clock.
    uint32_t smallest = UINT32_MAX;
    // Starting at before + 1 measures only gaps between the test's own 15 transfers, not the gap
    // back to the attach.
    for (size_t i = before + 1; i < transfers.size(); ++i)
        smallest = std::min(smallest, transfers[i].tick - transfers[i - 1].tick);
    EXPECT_GE(smallest, TClassDevice::TransferGapMs);
    std::cout << "[ measured ] smallest gap between transfers: " << smallest << " ms\n";
}

class SendCommandTimed : public ManualClockTransport {
protected:
    SendCommandTimed()
        : device(addObject<Rv31>())
        , emulator(plug("RV31")) {
        // Past the gap that follows the attach, so the command goes out at once.
        manualClock()->advance(TClassDevice::TransferGapMs);
    }

    // Tick of the first output report, which is the moment the command was written.
    uint32_t writeTick() const { return outputs(emulator).at(0).tick; }

    Rv31& device;
    sim::SimDevice& emulator;
};

TEST_F(SendCommandTimed, ReplyWithAnotherFirstByteDoesNotEndTheWait) {
    sim::SimFaults faults;
    // The emulator replies to commands with 0x55 in place of the command code.
    faults.replyCode = 0x55;
    emulator.setFaults(faults);
    bool answered = false;
    const WhileBusy step(device, [&] {
        // The wrong answer has been routed and taken by the class; the wait goes on
        // until the device answers with the command code.
        if (device.offered.size() == 1 && !answered) {
            answered = true;
            EXPECT_EQ(device.LastReplyCode, 0x55);
            emulator.sendInput(reply(Command));
        }
    });
    EXPECT_TRUE(device.SendCommand(Command, 0, nullptr, 0));
    EXPECT_TRUE(answered);
    ASSERT_EQ(device.offered.size(), 2u);
    EXPECT_EQ(device.offered[1].data[0], Command);
    // The manual clock never moved after the write, so the wait ended on the reply and not on any
    // timeout.
    EXPECT_EQ(manualClock()->tickMs(), writeTick());
}

TEST_F(SendCommandTimed, UnansweredCommandGivesUpAfterExactly5000Ms) {
    sim::SimFaults faults;
    faults.commandsUnanswered = true;
    emulator.setFaults(faults);
    int steps = 0;
    // steps++ is post-increment: the first pass moves the clock to 4999 ms after the write and the
    // second adds the last 1 ms. If the wait had ended at 4999 ms, steps would still be 1.
    const WhileBusy step(device, [&] {
        if (steps++ == 0)
            manualClock()->advance(TClassDevice::CommandTimeoutMs - 1);
        else if (steps == 2)
            manualClock()->advance(1);
    });
    EXPECT_FALSE(device.SendCommand(Command, 0, nullptr, 0));
    EXPECT_GE(steps, 2) << "the wait ended before 5000 ms had passed";
    // The clock moved only through the two steps, so this confirms the wait ended at 5000 ms and
    // not later.
    EXPECT_EQ(manualClock()->tickMs() - writeTick(), TClassDevice::CommandTimeoutMs);
    EXPECT_EQ(device.Busy, 0);
    EXPECT_EQ(device.LastTransferOutcome(), DeviceOutcome::NoAnswer);
}

TEST_F(SendCommandTimed, UnplugDuringTheWaitEndsItAtOnceAndReplugAttachesAgain) {
    sim::SimFaults faults;
    faults.commandsUnanswered = true;
    emulator.setFaults(faults);
    const int32_t attachCount = device.AttachCount;
    bool unplugged = false;
    const WhileBusy step(device, [&] {
        // std::exchange returns the old value, so the unplug is issued on the first pass only,
        // straight on the backend and without waiting.
        if (!std::exchange(unplugged, true))
            host.backend().unplug("RV31");
    });
    EXPECT_FALSE(device.SendCommand(Command, 0, nullptr, 0));
    // No time passed on the manual clock, so the unplug alone ended the wait.
    EXPECT_EQ(manualClock()->tickMs(), writeTick()) << "the wait ran on after the unplug";
    EXPECT_EQ(device.LastTransferOutcome(), DeviceOutcome::NoDevice);
    EXPECT_EQ(host.checkResults().back(), -1);
    EXPECT_FALSE(device.IsPresent());
    // Detaching does not change AttachCount; the replug below raises it by exactly one.
    EXPECT_EQ(device.AttachCount, attachCount);

    replug("RV31");
    EXPECT_EQ(host.checkResults().back(), 1);
    EXPECT_EQ(device.AttachCount, attachCount + 1);
    EXPECT_TRUE(device.IsPresent());
}

} // namespace
} // namespace kovrant::test
