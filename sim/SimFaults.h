#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kovrant::sim {

// Misbehaviour an emulator can be told to show, so that the host's error paths run
// against something that looks like a real device on the bus.
struct SimFaults {
    // Commands are taken (the write succeeds) but never answered.
    bool commandsUnanswered = false;
    // Commands are answered, with this first data byte instead of the command code.
    std::optional<uint8_t> replyCode;
    // A write of an output report answers this many bytes instead of all of them.
    std::optional<int> outputBytesWritten;
    // Get-feature and set-feature requests of these report ids stall (-1).
    std::vector<uint8_t> failingGetFeatures;
    std::vector<uint8_t> failingSetFeatures;
    // Get-feature answers carry this report id in byte 0 instead of the requested one.
    std::optional<uint8_t> featureAnswerId;
};

} // namespace kovrant::sim
