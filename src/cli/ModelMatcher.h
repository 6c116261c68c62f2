#pragma once

#include "HeadlessDeviceHost.h"

#include <QString>

#include <memory>
#include <vector>

namespace kovrant {
class TClassDevice;
namespace platform {
class HidDevice;
}
} // namespace kovrant

namespace kovrant::cli {

// Tells which supported model takes an interface, by asking one object of every device
// class in table order, as the program's check-out does. Asking checks nothing out.
class ModelMatcher {
public:
    explicit ModelMatcher(platform::HidController& controller);
    ~ModelMatcher();
    ModelMatcher(const ModelMatcher&) = delete;
    ModelMatcher& operator=(const ModelMatcher&) = delete;

    // The model's name as device lists show it ("RV84-1"), followed by " (bootloader)" for
    // a device found in its bootloader; "-" when no class takes the interface.
    QString modelOf(platform::HidDevice& hid);

private:
    HeadlessDeviceHost host_;
    std::vector<std::unique_ptr<TClassDevice>> devices_;
};

} // namespace kovrant::cli
