#pragma once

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
    // Whether the last write's data reached the device: a failed write that sent it was
    // never acknowledged.
    bool lastSent() const { return lastSent_; }
    // Why the last write failed, in words for the user; empty after one that went through.
    const QString& lastProblem() const { return lastProblem_; }

    // The number of polls the last write used, for tests and benchmarks.
    int lastPolls() const { return lastPolls_; }

private:
    bool waitUntilFree();
    bool pollReady(int polls);

    TClassDevice& device_;
    DeviceHost& host_;
    uint8_t readyReportId_;
    bool busy_ = false;
    bool lastSent_ = false;
    QString lastProblem_;
    int lastPolls_ = 0;
};

} // namespace kovrant
