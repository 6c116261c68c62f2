#pragma once

#include "platform/hid/HidBackend.h"

#include <memory>

namespace kovrant::platform {

// The backend real users run: nodes of the hidraw subsystem, read from sysfs through
// libudev (no permission to open a node is needed to list it), hot-plug from a udev
// monitor in the Qt event loop, transfers through hidapi.
class HidrawBackend : public HidBackend {
    Q_OBJECT
public:
    explicit HidrawBackend(QObject* parent = nullptr);
    ~HidrawBackend() override;

    std::vector<HidNodeInfo> enumerate() override;
    std::unique_ptr<HidNode> open(const HidNodeInfo& node, QString& error) override;
    QString accessHint() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kovrant::platform
