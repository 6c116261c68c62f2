#include "DeviceFactory.h"

#include "TClassDevice20QPL.h"
#include "TClassDevice20XB3.h"
#include "TClassDeviceQIR4H2091.h"
#include "TClassDeviceTVR.h"
#include "TClassDeviceUJ8.h"
#include "TClassDeviceWQ4.h"

namespace kovrant {

namespace {

template <typename Device>
DeviceConstructor make() {
    return [](DeviceHost& host) -> std::unique_ptr<TClassDevice> {
        return std::make_unique<Device>(host);
    };
}

} // namespace

const std::vector<DeviceConstructor>& supportedDeviceConstructors() {
    static const std::vector<DeviceConstructor> constructors{
        make<TClassDevice20XB3>(), make<TClassDeviceWQ4>(),       make<TClassDevice20QPL>(),
        make<TClassDeviceTVR>(),   make<TClassDeviceTVR_1>(),     make<TClassDeviceTVR_2>(),
        make<TClassDeviceUJ8>(),   make<TClassDeviceQIR4H2091>(),
    };
    return constructors;
}

} // namespace kovrant
