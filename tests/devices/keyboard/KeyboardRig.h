#pragma once

#include "devices/keyboard/KeyboardDevice.h"
#include "sim/keyboard/KeyboardEmulator.h"
#include "tests/devices/ProtocolRig.h"

#include <string>
#include <string_view>
#include <vector>

namespace kovrant::test {

// What a suite expects of a keyboard model's memory, written from its protocol tables
// rather than read from the device's own table: block sizes and the largest piece.
struct KeyboardSizes {
    size_t settings;
    size_t colours;
    size_t pages;
    size_t piece;
};

// The emulator the simulator catalogue builds for a keyboard model, with its settings.
std::unique_ptr<sim::KeyboardEmulator> keyboardEmulator(std::string_view model,
                                                        const sim::SimSettings& settings = {});

// How a suite makes the device object of a keyboard model.
using MakeKeyboard = std::unique_ptr<KeyboardDevice> (*)(DeviceHost&);

// A keyboard object of any model against its emulated keyboard.
class KeyboardTest : public ProtocolTest<sim::KeyboardEmulator, KeyboardDevice> {
protected:
    KeyboardTest(BusBackend backend, std::string_view model, MakeKeyboard makeDevice,
                 KeyboardSizes expected, const sim::SimSettings& settings = {})
        : ProtocolTest(backend, keyboardEmulator(model, settings), makeDevice)
        , sizes(expected) {}

    // Commands and memory transfers only: no ready polls, no settings get after a status
    // report, no LED mirror pass (0x18 and the frame behind it), no tick, no input.
    std::vector<std::string> sequence() const;
    // The attach read of every profile (or of one), as the keyboard is asked for it.
    std::vector<std::string> profileReads(int profile = -1) const;

    keyboard::KeyboardRecord record(int profile) { return device->Record(profile); }
    void sendStatus(uint8_t profile) {
        deliverInput([&] { emulator->sendStatus(profile); });
    }

    const KeyboardSizes sizes;
};

template <class Device>
std::unique_ptr<KeyboardDevice> makeKeyboard(DeviceHost& host) {
    return std::make_unique<Device>(host);
}

} // namespace kovrant::test
