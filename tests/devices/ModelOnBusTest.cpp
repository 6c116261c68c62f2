// Every model's device object finds its emulator on both buses, through the rig a model's
// protocol suite starts from: the emulator's identity and collection meet the object's
// match, attach and detach on the simulated bus and on a hidraw node alike.
#include "ProtocolRig.h"
#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "devices/keyboard/rv84/TClassDeviceTVR.h"
#include "devices/monitor/zaro/TClassDeviceQIR4H2091.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "devices/mouse/rv53/TClassDeviceWQ4.h"
#include "devices/mouse/rv97/TClassDeviceUJ8.h"
#include "sim/SimCatalog.h"

#include <functional>
#include <tuple>

namespace kovrant::test {
namespace {

using MakeDevice = std::function<std::unique_ptr<TClassDevice>(DeviceHost&)>;

template <class Device>
MakeDevice make() {
    return [](DeviceHost& host) { return std::make_unique<Device>(host); };
}

struct Model {
    const char* emulator; // the name --simulate takes
    MakeDevice device;
};

const Model Models[] = {
    {"RV31", make<TClassDevice20XB3>()},   {"RV53", make<TClassDeviceWQ4>()},
    {"RV62", make<TClassDevice20QPL>()},   {"RV84", make<TClassDeviceTVR>()},
    {"RV84-1", make<TClassDeviceTVR_1>()}, {"RV84-2", make<TClassDeviceTVR_2>()},
    {"RV97", make<TClassDeviceUJ8>()},     {"Zaro", make<TClassDeviceQIR4H2091>()},
};

class ModelOnBus : public ProtocolRig,
                   public ::testing::WithParamInterface<std::tuple<size_t, BusBackend>> {
protected:
    ModelOnBus()
        : ProtocolRig(std::get<1>(GetParam())) {}
    const Model& model() const { return Models[std::get<0>(GetParam())]; }
};

TEST_P(ModelOnBus, AttachesLoadedAndDetachesOnUnplug) {
    const auto device = model().device(host);
    host.addObject(*device);
    plugInto(sim::createSimDevice(model().emulator), *device);
    EXPECT_TRUE(device->IsPresent());
    EXPECT_TRUE(device->FirmwareSupported);
    EXPECT_EQ(host.checkResults().back(), 1);
    unplug();
    EXPECT_FALSE(device->IsPresent());
    EXPECT_FALSE(device->DataLoaded);
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelOnBus,
    ::testing::Combine(::testing::Range(size_t(0), std::size(Models)),
                       ::testing::Values(BusBackend::Simulated, BusBackend::Hidraw)),
    [](const ::testing::TestParamInfo<ModelOnBus::ParamType>& param) {
        std::string name = Models[std::get<0>(param.param)].emulator;
        std::erase(name, '-');
        return name + (std::get<1>(param.param) == BusBackend::Hidraw ? "_Hidraw" : "_Simulated");
    });

} // namespace
} // namespace kovrant::test
