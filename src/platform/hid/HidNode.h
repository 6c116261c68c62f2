#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace kovrant::platform {

// One opened device node: the transfer primitives a backend supplies. Feature and
// output buffers start with the report id (0 when the node's descriptor uses none);
// an input report is delivered as the device sent it, which starts with its id only
// when the descriptor uses report ids (as hidraw delivers it). Transfers run
// on the UI thread, one at a time, and block it until they end; read() runs on the node's
// reader thread, so implementations keep the two paths independent.
class HidNode {
public:
    // The longest a feature transfer lasts before it fails: the kernel's bound on hidraw
    // (USB control transfers, Bluetooth get-report; a Bluetooth set-report waits 10 s),
    // kept by the simulated backend too, so a device that never answers holds the program
    // up for this long and no longer.
    static constexpr std::chrono::milliseconds FeatureTransferLimit{5000};

    virtual ~HidNode() = default;

    // Returns the bytes received including the id byte, or -1 (also when the device did
    // not answer within FeatureTransferLimit).
    virtual int getFeature(std::span<uint8_t> report) = 0;
    // Returns the bytes sent including the id byte, or -1 (likewise).
    virtual int setFeature(std::span<const uint8_t> report) = 0;
    // Returns the bytes written, or -1.
    virtual int write(std::span<const uint8_t> report) = 0;

    enum : int { ReadInterrupted = 0, ReadFailed = -1 };
    // Blocks until an input report arrives (answers its length), interruptRead() is
    // called (ReadInterrupted) or the node is gone (ReadFailed).
    virtual int read(std::span<uint8_t> buffer) = 0;
    // Thread-safe; wakes a pending read() and makes later reads return at once.
    virtual void interruptRead() = 0;
};

} // namespace kovrant::platform
