/*
 * Sends one feature report and then polls a one-byte ready report until the device acknowledges
 * it. A busy flag keeps a second write waiting until the first has finished. write first waits for
 * the flag, then sets it for its whole run through a scoped guard. After that it sends the report
 * and calls pollReady. Each outcome is kept in lastOutcome_ and lastProblem_, with lastPolls_
 * counting the polls used.
 */
#include "ReadyPolledWriter.h"

#include "DeviceHost.h"
#include "TClassDevice.h"
#include "TransferClock.h"
#include "TransferWait.h"

namespace kovrant {

namespace {

constexpr uint32_t FailedPollPauseMs = 1;
constexpr uint32_t BusyRecheckMs = 1000;

// Sets the flag for its lifetime, and on destruction clears it and wakes any write waiting for it.
// Every return path of write therefore releases the writer.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag)
        : flag_(flag) {
        flag_ = true;
    }
    ~BusyFlag() {
        flag_ = false;
        TransferWait::wakeAll(); // a write waiting for the flag goes on
    }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

ReadyPolledWriter::ReadyPolledWriter(TClassDevice& device, DeviceHost& host, uint8_t readyReportId)
    : device_(device)
    , host_(host)
    , readyReportId_(readyReportId) {}

bool ReadyPolledWriter::waitUntilFree() {
    TransferClock& clock = host_.clock();
    // Waits in slices of up to one second. The predicate ends a slice early when the writer frees
    // up, the program ends or the device goes, and the loop condition is checked again after each
    // slice.
    while (busy_) {
        if (host_.isTerminating() || !device_.IsPresent())
            return false;
        TransferWait::until(clock, clock.tickMs() + BusyRecheckMs, [&] {
            return !busy_ || host_.isTerminating() || !device_.IsPresent();
        });
    }
    // The flag can be clear while the host is terminating, and that still counts as a failure.
    return !host_.isTerminating();
}

bool ReadyPolledWriter::failed(DeviceOutcome outcome, const QString& problem) {
    lastOutcome_ = outcome;
    lastProblem_ = problem;
    return false;
}

bool ReadyPolledWriter::stopped() {
    if (host_.isTerminating())
        return failed(DeviceOutcome::Ending, outcomeText(DeviceOutcome::Ending));
    return failed(DeviceOutcome::NoDevice, outcomeText(DeviceOutcome::NoDevice));
}

bool ReadyPolledWriter::write(uint8_t reportId, std::span<const uint8_t> data, int polls) {
    lastPolls_ = 0;
    lastOutcome_ = DeviceOutcome::Done;
    lastProblem_.clear();
    if (!waitUntilFree())
        return stopped();
    BusyFlag flag(busy_);
    // On a failed send, the device's own outcome and message are passed on.
    if (!device_.SetFeatureReport(reportId, data.data(), uint16_t(data.size())))
        return failed(device_.LastTransferOutcome(), device_.LastTransferProblem());
    if (pollReady(polls))
        return true;
    // A poll loop that ran out is reported as the program ending or the device going when either
    // happened. Only otherwise is it NeverReady.
    if (host_.isTerminating() || !device_.IsPresent())
        return stopped();
    return failed(
        DeviceOutcome::NeverReady,
        QStringLiteral("feature report %1 reached the device, but it never reported ready")
            .arg(reportId));
}

bool ReadyPolledWriter::pollReady(int polls) {
    TransferClock& clock = host_.clock();
    // A poll count below one still allows a single poll.
    for (int left = polls < 1 ? 1 : polls; left > 0; --left) {
        ++lastPolls_;
        uint8_t ready = 0;
        if (device_.GetFeatureReport(readyReportId_, &ready, 1)) {
            if (ready != 0)
                return true;
            // A zero byte means not ready yet, and the next poll follows at once without a pause.
            continue;
        }
        if (host_.isTerminating() || !device_.IsPresent())
            return false;
        // Only a failed read waits, for one millisecond, before the next poll. Termination cuts
        // the wait short.
        const uint32_t until = clock.tickMs() + FailedPollPauseMs;
        TransferWait::until(clock, until, [&] { return host_.isTerminating(); });
    }
    return false;
}

} // namespace kovrant
