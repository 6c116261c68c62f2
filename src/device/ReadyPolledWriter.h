#pragma once

#include "DeviceOutcome.h"

#include <QString>

#include <cstdint>
#include <span>

namespace kovrant {

class DeviceHost;
class TClassDevice;

// Feature writes that the device acknowledges through a one-byte ready report: the
// write, then up to a given number of polls until the byte is non-zero. One writer per
// device object serialises them: a second write waits (the program keeps running) until
// the first is through, and gives up when the program ends or the device goes.
class ReadyPolledWriter {
public:
    ReadyPolledWriter(TClassDevice& device, DeviceHost& host, uint8_t readyReportId);

    bool write(uint8_t reportId, std::span<const uint8_t> data, int polls);
    bool busy() const { return busy_; }
    // How the last write ended: Done, NeverReady when its data reached the device but was
    // never acknowledged, or why it was not sent; and why it failed in words for the user,
    // empty after one that went through.
    DeviceOutcome lastOutcome() const { return lastOutcome_; }
    const QString& lastProblem() const { return lastProblem_; }

    // The number of polls the last write used, for tests and benchmarks.
    int lastPolls() const { return lastPolls_; }

private:
    bool waitUntilFree();
    bool pollReady(int polls);
    // Why the device can be waited for no longer: the program ends or the device went.
    bool stopped();

    TClassDevice& device_;
    DeviceHost& host_;
    uint8_t readyReportId_;
    bool busy_ = false;
    bool failed(DeviceOutcome outcome, const QString& problem);

    DeviceOutcome lastOutcome_ = DeviceOutcome::Done;
    QString lastProblem_;
    int lastPolls_ = 0;
};

} // namespace kovrant
