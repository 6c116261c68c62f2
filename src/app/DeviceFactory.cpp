/*
 * Builds the table of constructors, one per supported model, each making that model's device
 * object for a given host. The table is a function-local static, built once on first call and
 * shared by every caller.
 */
#include "DeviceFactory.h"

#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "devices/keyboard/rv84/TClassDeviceTVR.h"
#include "devices/monitor/zaro/TClassDeviceQIR4H2091.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "devices/mouse/rv53/TClassDeviceWQ4.h"
#include "devices/mouse/rv97/TClassDeviceUJ8.h"

namespace kovrant {

namespace {

// Wraps make_unique<Device>(host) in a captureless lambda, so each Device must be constructible
// from a DeviceHost&.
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
