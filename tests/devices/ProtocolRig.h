#pragma once

#include "ProtocolBus.h"
#include "device/DevicePointerSettings.h"
#include "macro/MacroStore.h"
#include "platform/settings/FakeSystemSettings.h"
#include "sim/SimCatalog.h"
#include "tests/device/transport/FakeDeviceHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovrant::test {

// The program around one device object: a macro library, the pointer settings the
// profiles hand out, a desktop session's keyboard repeat and lock keys (in memory, set
// and inspected by the test), and a main window that can be "visible".
class ProtocolHost : public FakeDeviceHost {
public:
    explicit ProtocolHost(std::unique_ptr<platform::HidBackend> backend);

    bool isMainWindowVisible() const override { return windowVisible; }
    macro::MacroStore* macroStore() override { return &macros; }
    void applyPointerSettings(const DevicePointerSettings& settings) override {
        pointerSettings.push_back(settings);
    }
    KeyRepeatSupport keyRepeatSupport() override;
    std::optional<KeyRepeat> currentKeyRepeat() override;
    bool setKeyRepeat(const KeyRepeat& repeat) override;
    std::optional<LockKeyStates> lockKeyStates() override;

    bool windowVisible = false;
    macro::MacroStore macros;
    std::vector<DevicePointerSettings> pointerSettings;
    // Every code written (only those that differed) is in session.KeyboardWrites().
    platform::FakeSystemSettings session;
};

// A bus of either backend with the program around it: what a model's suite needs that
// does not depend on the model.
class ProtocolRig : public ::testing::Test {
protected:
    explicit ProtocolRig(BusBackend backend);

    // Plugs the emulator in and waits until the object has attached and read it.
    void plugInto(std::unique_ptr<sim::SimDevice> emulator, TClassDevice& object);
    void unplug();
    // Runs send, which has the device send an input report, and waits for the report.
    void deliverInput(const std::function<void()>& send);

    std::unique_ptr<ProtocolBus> bus; // outlives the host's controller
    ProtocolHost host;
};

// One model's device object and its emulator on a bus. The emulator, made from the
// catalogue's identity and collection of the model, waits in pending until plug(), so
// that a case can set its memory and faults first. Emulator::describe turns its
// transfers into the lines of log().
template <class Emulator, class Device>
class ProtocolTest : public ProtocolRig {
protected:
    ProtocolTest(BusBackend backend, std::string_view model)
        : ProtocolTest(backend, std::make_unique<Emulator>(*sim::findSimModel(model))) {}
    // An emulator made by the model's own rule (settings of the --simulate list).
    ProtocolTest(BusBackend backend, std::unique_ptr<Emulator> made)
        : ProtocolTest(backend, std::move(made),
                       [](DeviceHost& h) { return std::make_unique<Device>(h); }) {}
    // A device object of a family class, made by the model's own rule.
    ProtocolTest(BusBackend backend, std::unique_ptr<Emulator> made,
                 std::unique_ptr<Device> (*makeDevice)(DeviceHost&))
        : ProtocolRig(backend)
        , pending(std::move(made))
        , device(makeDevice(host)) {
        host.addObject(*device);
    }
    ~ProtocolTest() override { device.reset(); }

    void plug() {
        emulator = pending.get();
        emulator->recordTransfers([clock = &host.clock()] { return clock->tickMs(); });
        plugInto(std::move(pending), *device);
    }
    // The transfer log since the last clearLog(), one line per request.
    std::vector<std::string> log() const {
        const auto all = Emulator::describe(emulator->transfers());
        return {all.begin() + std::ptrdiff_t(std::min(logStart, all.size())), all.end()};
    }
    void clearLog() { logStart = emulator->transfers().size(); }

    Emulator* emulator = nullptr;
    std::unique_ptr<Emulator> pending;
    std::unique_ptr<Device> device;
    size_t logStart = 0;
};

// A model's suite on each backend: TEST_P cases of OnEachBus<Suite>, instantiated with
// EachBus() and busName. The program runs under umockdev-wrapper.
template <class Suite>
class OnEachBus : public Suite, public ::testing::WithParamInterface<BusBackend> {
protected:
    OnEachBus()
        : Suite(this->GetParam()) {}
};

inline auto EachBus() {
    return ::testing::Values(BusBackend::Simulated, BusBackend::Hidraw);
}
std::string busName(const ::testing::TestParamInfo<BusBackend>& info);

} // namespace kovrant::test
