/*
 * Fixture that ties KeyboardTest to the RV62: the TClassDevice20QPL factory with 116-byte
 * settings, 362-byte colours and 0x6800 bytes of key pages moved in 2048-byte pieces, on the bus
 * backend given.
 */
#pragma once

#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "tests/devices/keyboard/KeyboardRig.h"

namespace kovrant::test {

// The RV62 object against the emulated keyboard.
class Rv62Test : public KeyboardTest {
protected:
    explicit Rv62Test(BusBackend backend = BusBackend::Simulated,
                      const sim::SimSettings& settings = {})
        : KeyboardTest(backend, "RV62", makeKeyboard<TClassDevice20QPL>,
                       {.settings = 116, .colours = 362, .pages = 0x6800, .piece = 2048},
                       settings) {}
};

using Rv62OnBus = OnEachBus<Rv62Test>;

} // namespace kovrant::test
