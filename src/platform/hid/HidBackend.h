#pragma once

#include "HidNode.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kovrant::platform {

// What enumeration learns of a device node without opening it.
struct HidNodeInfo {
    QString path;       // what open() takes, and the key that identifies the node
    QString instanceId; // changes when the same path is reused by a new device
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0; // USB bcdDevice
    QString product;
    std::vector<uint8_t> reportDescriptor;
    bool accessible = true; // the user may open the node
};

// The operating-system side of the HID controller. changed() is emitted on the
// thread that owns the backend whenever a node may have arrived or gone.
class HidBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~HidBackend() override = default;

    virtual std::vector<HidNodeInfo> enumerate() = 0;
    virtual std::unique_ptr<HidNode> open(const HidNodeInfo& node, QString& error) = 0;
    // One line that tells the user how to gain access to nodes that are not accessible.
    virtual QString accessHint() const { return {}; }

signals:
    void changed();
};

} // namespace kovrant::platform
