#pragma once

#include "HidNode.h"

#include <QByteArray>

#include <functional>
#include <thread>

namespace kovrant::platform {

// The reading thread of one open node. Every report and the node's failure are handed
// to the callbacks on the reader thread; the controller turns them into queued calls.
class HidNodeReader {
public:
    using ReportSink = std::function<void(QByteArray report)>;
    using FailureSink = std::function<void()>;

    HidNodeReader(HidNode& node, size_t maxReportLength, ReportSink onReport,
                  FailureSink onFailure);
    ~HidNodeReader(); // interrupts the read and joins
    HidNodeReader(const HidNodeReader&) = delete;
    HidNodeReader& operator=(const HidNodeReader&) = delete;

private:
    void run(size_t maxReportLength);

    HidNode& node_;
    ReportSink onReport_;
    FailureSink onFailure_;
    std::thread thread_;
};

} // namespace kovrant::platform
