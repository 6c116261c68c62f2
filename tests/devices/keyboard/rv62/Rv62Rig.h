#pragma once

#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "sim/rv62/Rv62Emulator.h"
#include "tests/devices/ProtocolRig.h"

#include <string>
#include <vector>

namespace kovrant::test {

// The RV62 object against the emulated keyboard.
class Rv62Test : public ProtocolTest<sim::KeyboardEmulator, TClassDevice20QPL> {
protected:
    explicit Rv62Test(BusBackend backend = BusBackend::Simulated,
                      const sim::SimSettings& settings = {})
        : ProtocolTest(backend, std::make_unique<sim::Rv62Emulator>(settings)) {}

    // Commands and memory transfers only: no ready polls, no settings get after a status
    // report, no LED mirror pass (0x18 and the frame behind it), no tick, no input.
    std::vector<std::string> sequence() const;
    // The attach read of every profile (or of one), as the keyboard is asked for it.
    static std::vector<std::string> profileReads(int profile = -1);

    keyboard::KeyboardRecord record(int profile) { return device->Record(profile); }
    void sendStatus(uint8_t profile) {
        deliverInput([&] { emulator->sendStatus(profile); });
    }
};

using Rv62OnBus = OnEachBus<Rv62Test>;

} // namespace kovrant::test
