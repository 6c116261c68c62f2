#pragma once

#include "platform/hid/HidBackend.h"
#include "sim/SimDevice.h"

#include <memory>

namespace kovrant::test {

// The two ways the program reaches a device: the simulated bus of --simulate, and hidraw
// nodes (here on a umockdev test bed, so the process must run under umockdev-wrapper).
enum class BusBackend { Simulated, Hidraw };

// A bus that one emulated device of any model is plugged into and pulled from, with the
// backend through which the program reaches it. The device is seen with the identity
// its emulator carries.
class ProtocolBus {
public:
    static std::unique_ptr<ProtocolBus> create(BusBackend backend);
    virtual ~ProtocolBus() = default;

    // Handed once to the controller, which the bus must outlive.
    std::unique_ptr<platform::HidBackend> takeBackend() { return std::move(backend_); }
    virtual void plug(std::unique_ptr<sim::SimDevice> device) = 0;
    // Pulls the device plugged last; false when none is plugged in.
    virtual bool unplug() = 0;

protected:
    std::unique_ptr<platform::HidBackend> backend_;
};

} // namespace kovrant::test
