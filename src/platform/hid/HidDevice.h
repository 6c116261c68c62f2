#pragma once

#include "HidCaps.h"

#include <QString>

#include <cstdint>
#include <span>

namespace kovrant::platform {

class HidBackend;
struct HidNodeConnection;

// One HID interface: one top-level collection of a device node. Several interfaces
// can share a node; they share its handle and its reader. Owned by the controller.
class HidDevice {
public:
    HidDevice(HidNodeConnection& node, QString path, HidCaps caps);
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    const QString& path() const { return path_; }
    const QString& nodePath() const;
    uint16_t vendorId() const;
    uint16_t productId() const;
    uint16_t versionNumber() const;
    const QString& productName() const;
    const HidCaps& caps() const { return caps_; }

    bool isPluggedIn() const;
    bool isCheckedOut() const { return checkedOut_; }
    bool isAccessible() const;

    // report[0] holds the report id; the whole span (n data bytes + 1) is transferred.
    bool getFeature(std::span<uint8_t> report);
    bool setFeature(std::span<const uint8_t> report);
    // Answers the number of bytes written, or -1.
    int writeOutput(std::span<const uint8_t> report);

    // Why the last transfer or open failed.
    QString lastError() const;
    // Whether the last failed transfer failed for a short answer: the device answered
    // fewer bytes than the report holds.
    bool lastAnswerShort() const;
    // Of the node's report descriptor, shared by its interfaces; empty when well made.
    const QString& descriptorWarning() const;

private:
    friend class HidController;

    HidNodeConnection& node_;
    QString path_;
    HidCaps caps_;
    bool checkedOut_ = false;
};

} // namespace kovrant::platform
