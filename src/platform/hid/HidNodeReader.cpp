/*
 * Runs a dedicated thread that reads input reports from an opened node into one fixed buffer and
 * passes each, copied into a QByteArray, to the report callback until the read is interrupted or
 * fails.
 */
#include "HidNodeReader.h"

#include <vector>

namespace kovrant::platform {

HidNodeReader::HidNodeReader(HidNode& node, size_t maxReportLength, ReportSink onReport,
                             FailureSink onFailure)
    : node_(node)
    , onReport_(std::move(onReport))
    , onFailure_(std::move(onFailure))
    , thread_([this, maxReportLength] { run(maxReportLength); }) {}

HidNodeReader::~HidNodeReader() {
    node_.interruptRead();
    thread_.join();
}

void HidNodeReader::run(size_t maxReportLength) {
    std::vector<uint8_t> buffer(maxReportLength);
    for (;;) {
        const int n = node_.read(buffer);
        // An interruption ends the thread quietly; only a failed read calls onFailure_, and either
        // case ends the loop for good.
        if (n == HidNode::ReadInterrupted)
            return;
        if (n < 0) {
            onFailure_();
            return;
        }
        onReport_(QByteArray(reinterpret_cast<const char*>(buffer.data()), n));
    }
}

} // namespace kovrant::platform
