#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace kovrant::sim {

// Input is a report the device sent on its own or as a reply; the others are host requests.
enum class SimTransferKind { GetFeature, SetFeature, Output, Input };

// The n-th host request (1-based, counted from setFaults()) of one kind and report id.
struct SimRequestMatch {
    SimTransferKind kind = SimTransferKind::GetFeature;
    uint8_t reportId = 0;
    int occurrence = 1;
};

// A feature request the device answers only after a while, as one that keeps NAKing the
// transfer before it gives the data.
struct SimHold {
    SimRequestMatch request;
    std::chrono::milliseconds duration{0};
};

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
    // Commands with these codes (first data byte of the output report) are taken but never
    // answered; other commands behave as usual.
    std::vector<uint8_t> unansweredCommands;
    // Only these requests stall, so a sequence can fail in its middle.
    std::vector<SimRequestMatch> failingRequests;
    // The device leaves the bus as this request arrives: it and every later request fail
    // and readers see the hang-up, as when the cable is pulled during a transfer.
    std::optional<SimRequestMatch> unplugAt;
    // Get-feature answers carry this report id in byte 0 instead of the requested one.
    std::optional<uint8_t> featureAnswerId;
    // Get-feature answers stop after this many bytes (the report id included), as from a
    // device that sends a shorter report than the host asked for.
    std::optional<int> featureAnswerBytes;
    // A device with a ready byte answers "not ready" to every poll: it stopped taking data.
    bool neverReady = false;
    // These get-feature or set-feature requests reach the firmware only once their hold is
    // over; a host that gives up sooner fails the transfer, which then changes nothing.
    std::vector<SimHold> heldRequests;
};

} // namespace kovrant::sim
