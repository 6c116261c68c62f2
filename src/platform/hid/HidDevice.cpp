/*
 * Implements one interface's accessors and its feature and output transfers by delegating to the
 * shared node record. Every transfer clears lastAnswerShort, opens the node on demand and records
 * failures in the node's lastError, so the interfaces of one node share that error state.
 */
#include "HidDevice.h"

#include "HidNodeConnection.h"

namespace kovrant::platform {

HidDevice::HidDevice(HidNodeConnection& node, QString path, HidCaps caps)
    : node_(node)
    , path_(std::move(path))
    , caps_(std::move(caps)) {}

const QString& HidDevice::nodePath() const {
    return node_.info.path;
}
uint16_t HidDevice::vendorId() const {
    return node_.info.vendorId;
}
uint16_t HidDevice::productId() const {
    return node_.info.productId;
}
uint16_t HidDevice::versionNumber() const {
    return node_.info.versionNumber;
}
const QString& HidDevice::productName() const {
    return node_.info.product;
}
bool HidDevice::isPluggedIn() const {
    return node_.pluggedIn;
}
bool HidDevice::isAccessible() const {
    return node_.info.accessible;
}
QString HidDevice::lastError() const {
    return node_.lastError;
}
bool HidDevice::lastAnswerShort() const {
    return node_.lastAnswerShort;
}
const QString& HidDevice::descriptorWarning() const {
    return node_.descriptorWarning;
}

// An empty span fails before any open, since it has no report id byte to send.
bool HidDevice::getFeature(std::span<uint8_t> report) {
    node_.lastAnswerShort = false;
    if (report.empty() || !node_.ensureOpen())
        return false;
    const int n = node_.handle->getFeature(report);
    if (n < 0) {
        node_.lastError = QStringLiteral("get feature report %1 failed").arg(report[0]);
        return false;
    }
    // The rest of the buffer holds whatever was there before: a short answer is no data.
    if (size_t(n) < report.size()) {
        // For example a 9-byte buffer answered with 5 bytes fails with lastAnswerShort set, so
        // callers can tell a short answer from a failed transfer.
        node_.lastAnswerShort = true;
        node_.lastError = QStringLiteral("get feature report %1 answered %2 of %3 bytes")
                              .arg(report[0])
                              .arg(n)
                              .arg(report.size());
        return false;
    }
    return true;
}

bool HidDevice::setFeature(std::span<const uint8_t> report) {
    node_.lastAnswerShort = false;
    if (report.empty() || !node_.ensureOpen())
        return false;
    if (node_.handle->setFeature(report) < 0) {
        node_.lastError = QStringLiteral("set feature report %1 failed").arg(report[0]);
        return false;
    }
    return true;
}

// Unlike the feature calls, a write of fewer bytes than the span is not a failure here; the count
// goes back for the caller to judge.
int HidDevice::writeOutput(std::span<const uint8_t> report) {
    node_.lastAnswerShort = false;
    if (report.empty() || !node_.ensureOpen())
        return -1;
    const int n = node_.handle->write(report);
    if (n < 0)
        node_.lastError = QStringLiteral("write of output report %1 failed").arg(report[0]);
    return n;
}

} // namespace kovrant::platform
