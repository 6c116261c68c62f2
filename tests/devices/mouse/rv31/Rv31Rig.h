#pragma once

#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "sim/rv31/Rv31Emulator.h"
#include "tests/devices/ProtocolRig.h"

namespace kovrant::test {

// The RV31 object against the emulated mouse.
class Rv31Test : public ProtocolTest<sim::Rv31Emulator, TClassDevice20XB3> {
protected:
    explicit Rv31Test(BusBackend backend = BusBackend::Simulated)
        : ProtocolTest(backend, "RV31") {}

    // Only the lines of the write or read sequence: commands and feature traffic other
    // than previews and the tick.
    std::vector<std::string> sequence() const;
    // Sends a status report from the mouse and lets it arrive.
    void sendStatus(const sim::Rv31Emulator::Status& status) {
        deliverInput([&] { emulator->sendStatus(status); });
    }

    rv31::ProfileRecord record(int profile) { return device->Record(profile); }
};

using Rv31OnBus = OnEachBus<Rv31Test>;

} // namespace kovrant::test
