#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace kovrant {

class DeviceHost;
class TClassDevice;

using DeviceConstructor = std::function<std::unique_ptr<TClassDevice>(DeviceHost&)>;

// The supported models in table order: the order decides each model's index, the order
// of the device list and which object sees a report first.
const std::vector<DeviceConstructor>& supportedDeviceConstructors();

} // namespace kovrant
