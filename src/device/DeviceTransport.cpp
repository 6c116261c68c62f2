// The report transport every device class speaks through: one command exchange over an
// output report and its answering input report, and plain feature transfers.
#include "DeviceHost.h"
#include "FeatureBuffer.h"
#include "TClassDevice.h"
#include "TransferClock.h"
#include "TransferWait.h"
#include "platform/hid/HidDevice.h"

#include <cstring>

namespace kovrant {

namespace {

// The largest output report a command can fill; a device whose capabilities give a longer output
// report fails the check before writing.
constexpr size_t OutputBufferBytes = 256;

// Restores the transfer bookkeeping however a transfer ends.
class TransferScope {
public:
    // Only commands raise Busy. Copying AttachCount at the start lets TransferStillValid see a
    // re-attach during the transfer; copying it again at the end leaves later checks valid.
    TransferScope(TClassDevice& device, bool command)
        : device_(device)
        , command_(command) {
        if (command_)
            device_.Busy = 1;
        device_.TransferAttachCount = device_.AttachCount;
    }
    ~TransferScope() {
        if (command_)
            device_.Busy = 0;
        device_.TransferAttachCount = device_.AttachCount;
    }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    TClassDevice& device_;
    bool command_;
};

} // namespace

bool TClassDevice::CanTransfer() const {
    // Only the device under update is blocked; other devices keep talking while its bootloader
    // runs.
    const bool blocked = host_.deviceIoBlocked() && host_.deviceUnderUpdate() == this;
    return Hid && FirmwareSupported == 1 && !blocked && IsPresent();
}

bool TClassDevice::TransferStillValid() const {
    return AttachCount == TransferAttachCount;
}

bool TClassDevice::TransferFailed(DeviceOutcome outcome, const QString& why) {
    transferOutcome_ = outcome;
    transferProblem_ = why;
    return false;
}

// Why a transfer could not start or went on no longer, once the guards said no.
bool TClassDevice::NoTransfer() {
    // The checks run in this order so that the most basic cause wins. If the device is present,
    // unchanged and has supported firmware, the only guard left to fail is the update block.
    if (!Hid || !IsPresent())
        return TransferFailed(DeviceOutcome::NoDevice, QStringLiteral("the device is gone"));
    if (!TransferStillValid())
        return TransferFailed(DeviceOutcome::NoDevice,
                              QStringLiteral("the device was attached again meanwhile"));
    if (FirmwareSupported != 1)
        return TransferFailed(DeviceOutcome::FirmwareUnsupported,
                              outcomeText(DeviceOutcome::FirmwareUnsupported));
    return TransferFailed(DeviceOutcome::UpdateHolds, outcomeText(DeviceOutcome::UpdateHolds));
}

// The node refused the transfer, or answered it short.
bool TClassDevice::NodeFailed() {
    // The problem text is the node's own last error.
    return TransferFailed(Hid->lastAnswerShort() ? DeviceOutcome::ShortTransfer
                                                 : DeviceOutcome::TransferFailed,
                          Hid->lastError());
}

bool TClassDevice::SendCommand(uint8_t command, uint16_t parameter, const uint8_t* payload,
                               uint8_t payloadLength) {
    TransferScope scope(*this, true);
    // Report layout: byte 0 the report id, byte 1 the command, bytes 2 and 3 the parameter low
    // byte first, byte 4 the payload length, then the payload. Parameter 0x1234 gives 0x34 and
    // then 0x12.
    if (payloadLength > MaxPayloadLength)
        return TransferFailed(DeviceOutcome::TransferFailed,
                              QStringLiteral("command %1 carries more than %2 bytes")
                                  .arg(command)
                                  .arg(MaxPayloadLength));
    if (!CanTransfer())
        return NoTransfer();
    std::array<uint8_t, OutputBufferBytes> report{};
    report[0] = OutputReportId();
    report[1] = command;
    report[2] = uint8_t(parameter);
    report[3] = uint8_t(parameter >> 8);
    report[4] = payloadLength;
    if (payload)
        std::memcpy(report.data() + 5, payload, payloadLength);
    // Cleared so that a reply left over from an earlier command cannot satisfy this command's
    // wait.
    LastReplyCode = -1;

    const size_t length = Hid->caps().outputReportLength;
    // The tick is stamped even on failure, so the next transfer still keeps its gap after this
    // attempt.
    if (!WaitReady()) {
        StampTransfer();
        return NoTransfer();
    }
    if (length == 0 || length > report.size()) {
        StampTransfer();
        return TransferFailed(
            DeviceOutcome::TransferFailed,
            QStringLiteral("the device has no output report of up to %1 bytes").arg(report.size()));
    }
    // The whole capability length goes out, id byte included; bytes past the payload stay zero.
    const int written = Hid->writeOutput(std::span(report.data(), length));
    StampTransfer();
    if (written < 0)
        return NodeFailed();
    if (written != int(length))
        return TransferFailed(DeviceOutcome::ShortTransfer,
                              QStringLiteral("command %1 went out with %2 of %3 bytes")
                                  .arg(command)
                                  .arg(written)
                                  .arg(length));

    TransferClock& clock = host_.clock();
    // The wait lasts at most CommandTimeoutMs from now. It ends early on termination, a re-attach,
    // an unplug or a reply with this command's code, which RouteInputReport records before it
    // wakes all waiters.
    TransferWait::until(clock, clock.tickMs() + CommandTimeoutMs, [&] {
        return host_.isTerminating() || !TransferStillValid() || !IsPresent() ||
               LastReplyCode == command;
    });
    // The condition is tested again because the wait may also have ended by timeout.
    if (TransferStillValid() && LastReplyCode == command)
        return true;
    if (!TransferStillValid() || !IsPresent())
        return NoTransfer();
    if (host_.isTerminating())
        return TransferFailed(DeviceOutcome::Ending, outcomeText(DeviceOutcome::Ending));
    // Another report's code arriving last is no answer either: the device may have sent
    // it on its own, but a device that answers with the wrong code says the same.
    if (LastReplyCode >= 0)
        return TransferFailed(
            DeviceOutcome::WrongAnswer,
            QStringLiteral("command %1 was answered with code %2").arg(command).arg(LastReplyCode));
    return TransferFailed(DeviceOutcome::NoAnswer,
                          QStringLiteral("command %1 was not answered").arg(command));
}

bool TClassDevice::GetFeatureReport(uint8_t reportId, uint8_t* out, uint16_t length) {
    // Feature transfers leave Busy alone, but they still keep the gap and watch for re-attachment.
    TransferScope scope(*this, false);
    if (length == 0)
        return TransferFailed(DeviceOutcome::TransferFailed,
                              QStringLiteral("feature report %1 asked with no data").arg(reportId));
    if (!CanTransfer())
        return NoTransfer();
    FeatureBuffer buffer(reportId, length);
    const bool ready = WaitReady();
    // The node is read only once the gap has passed and the device is still valid.
    const bool read = ready && Hid->getFeature(buffer.bytes());
    // After the read, byte 0 holds the id the device answered with; it is compared with the id
    // that was asked for.
    const uint8_t answeredId = buffer.bytes()[0];
    StampTransfer();
    // Not ready means the device went away or was attached again; ready but unread means the node
    // refused the transfer.
    if (!read)
        return ready ? NodeFailed() : NoTransfer();
    if (answeredId != reportId)
        return TransferFailed(DeviceOutcome::WrongAnswer,
                              QStringLiteral("feature report %1 was answered as report %2")
                                  .arg(reportId)
                                  .arg(answeredId));
    // out may be null so that a caller can only check that the report answers; when given, it
    // receives length data bytes without the id.
    if (out)
        std::memcpy(out, buffer.data().data(), length);
    return true;
}

bool TClassDevice::SetFeatureReport(uint8_t reportId, const uint8_t* data, uint16_t length) {
    TransferScope scope(*this, false);
    if (!data || length == 0)
        return TransferFailed(DeviceOutcome::TransferFailed,
                              QStringLiteral("feature report %1 sent with no data").arg(reportId));
    if (!CanTransfer())
        return NoTransfer();
    FeatureBuffer buffer(reportId, length);
    // The data follows the id byte that the buffer already holds.
    std::memcpy(buffer.data().data(), data, length);
    const bool ready = WaitReady();
    const bool sent = ready && Hid->setFeature(buffer.bytes());
    StampTransfer();
    if (!sent)
        return ready ? NodeFailed() : NoTransfer();
    return true;
}

// Enforces at least TransferGapMs between transfers, counted from the last stamp. Termination only
// cuts the wait short; the result depends on presence and validity alone.
bool TClassDevice::WaitReady() {
    TransferClock& clock = host_.clock();
    TransferWait::until(clock, LastTransferTick + TransferGapMs, [&] {
        return host_.isTerminating() || !IsPresent() || !TransferStillValid();
    });
    return TransferStillValid() && IsPresent();
}

void TClassDevice::BeginOperation() {
    outcome_ = DeviceOutcome::Done;
    problem_.clear();
    writeComplete_ = true;
}

// The first failure of an operation is kept and later ones do not overwrite it; a failure while
// writing marks the write incomplete until the next BeginOperation.
bool TClassDevice::OperationFailed(DeviceOutcome outcome, const QString& problem,
                                   bool whileWriting) {
    if (whileWriting)
        writeComplete_ = false;
    if (outcome_ == DeviceOutcome::Done) {
        outcome_ = outcome;
        problem_ = problem;
    }
    return false;
}

void TClassDevice::StampTransfer() {
    LastTransferTick = host_.clock().tickMs();
}

// Reports are dropped during termination, when FirmwareSupported is 0, when they come from another
// node or when the device is absent.
bool TClassDevice::RouteInputReport(const platform::HidDevice* hid, uint8_t reportId,
                                    std::span<const uint8_t> data) {
    if (host_.isTerminating() || !FirmwareSupported || !hid || hid != Hid || !IsPresent())
        return false;
    // Only a report that HandleInputReport accepts can count as a reply. Its first byte becomes
    // LastReplyCode, so a report starting with 5 ends the wait of command 5.
    if (!HandleInputReport(reportId, data))
        return false;
    if (!data.empty())
        LastReplyCode = data[0];
    TransferWait::wakeAll();
    return true;
}

} // namespace kovrant
