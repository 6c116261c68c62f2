// The report transport every device class speaks through: one command exchange over an
// output report and its answering input report, and plain feature transfers.
#include "DeviceHost.h"
#include "FeatureBuffer.h"
#include "TClassDevice.h"
#include "TransferClock.h"
#include "TransferWait.h"
#include "hid/HidDevice.h"

#include <cstring>

namespace kovrant {

namespace {

constexpr size_t OutputBufferBytes = 256;

// Restores the transfer bookkeeping however a transfer ends.
class TransferScope {
public:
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
    const bool blocked = host_.deviceIoBlocked() && host_.deviceUnderUpdate() == this;
    return Hid && FirmwareSupported == 1 && !blocked && IsPresent();
}

bool TClassDevice::TransferStillValid() const {
    return AttachCount == TransferAttachCount;
}

bool TClassDevice::SendCommand(uint8_t command, uint16_t parameter, const uint8_t* payload,
                               uint8_t payloadLength) {
    TransferScope scope(*this, true);
    if (payloadLength > MaxPayloadLength || !CanTransfer())
        return false;
    std::array<uint8_t, OutputBufferBytes> report{};
    report[0] = OutputReportId();
    report[1] = command;
    report[2] = uint8_t(parameter);
    report[3] = uint8_t(parameter >> 8);
    report[4] = payloadLength;
    if (payload)
        std::memcpy(report.data() + 5, payload, payloadLength);
    LastReplyCode = -1;

    const size_t length = Hid->caps().outputReportLength;
    if (!WaitReady() || length == 0 || length > report.size()) {
        StampTransfer();
        return false;
    }
    const int written = Hid->writeOutput(std::span(report.data(), length));
    StampTransfer();
    if (written != int(length))
        return false;

    TransferClock& clock = host_.clock();
    TransferWait::until(clock, clock.tickMs() + CommandTimeoutMs, [&] {
        return host_.isTerminating() || !TransferStillValid() || !IsPresent() ||
               LastReplyCode == command;
    });
    return TransferStillValid() && LastReplyCode == command;
}

bool TClassDevice::GetFeatureReport(uint8_t reportId, uint8_t* out, uint16_t length) {
    TransferScope scope(*this, false);
    if (!CanTransfer() || length == 0)
        return false;
    FeatureBuffer buffer(reportId, length);
    const bool ok = WaitReady() && Hid->getFeature(buffer.bytes()) && buffer.bytes()[0] == reportId;
    if (ok && out)
        std::memcpy(out, buffer.data().data(), length);
    StampTransfer();
    return ok;
}

bool TClassDevice::SetFeatureReport(uint8_t reportId, const uint8_t* data, uint16_t length) {
    TransferScope scope(*this, false);
    if (!CanTransfer() || !data || length == 0)
        return false;
    FeatureBuffer buffer(reportId, length);
    std::memcpy(buffer.data().data(), data, length);
    const bool ok = WaitReady() && Hid->setFeature(buffer.bytes());
    StampTransfer();
    return ok;
}

bool TClassDevice::WaitReady() {
    TransferClock& clock = host_.clock();
    TransferWait::until(clock, LastTransferTick + TransferGapMs, [&] {
        return host_.isTerminating() || !IsPresent() || !TransferStillValid();
    });
    return TransferStillValid() && IsPresent();
}

void TClassDevice::StampTransfer() {
    LastTransferTick = host_.clock().tickMs();
}

bool TClassDevice::RouteInputReport(const platform::HidDevice* hid, uint8_t reportId,
                                    std::span<const uint8_t> data) {
    if (host_.isTerminating() || !FirmwareSupported || !hid || hid != Hid || !IsPresent())
        return false;
    if (!HandleInputReport(reportId, data))
        return false;
    if (!data.empty())
        LastReplyCode = data[0];
    TransferWait::wakeAll();
    return true;
}

} // namespace kovrant
