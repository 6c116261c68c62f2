#pragma once

#include "FakeDeviceHost.h"
#include "RecordingDevice.h"
#include "sim/SimDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace kovrant::test {

// Waits, processing events, for at most a few seconds of real time.
bool waitFor(const std::function<bool()>& condition);

// Device objects in table order over the simulated bus of a fake host.
class TransportFixture : public ::testing::Test {
protected:
    explicit TransportFixture(std::unique_ptr<TransferClock> clock = nullptr);
    ~TransportFixture() override;

    // The object joins the end of the table.
    TClassDevice& addObject(std::unique_ptr<TClassDevice> device);
    template <typename Device>
    Device& addObject() {
        return static_cast<Device&>(addObject(std::make_unique<Device>(host)));
    }

    // Plugs the emulator in and lets the objects attach; the emulator keeps every request
    // from then on, stamped by the host's clock.
    sim::SimDevice& plug(std::unique_ptr<sim::SimDevice> emulator);
    sim::SimDevice& plug(const char* model);
    // Replugs or unplugs a plugged emulator and waits for the objects to see it.
    void replug(const char* model);
    void unplug(const char* model);

    ManualClock* manualClock() { return dynamic_cast<ManualClock*>(&host.clock()); }

    FakeDeviceHost host;
    std::vector<std::unique_ptr<TClassDevice>> objects;

private:
    // Lets a manual clock run while objects attach (each attach ends with a transfer).
    void settle(const std::function<bool()>& condition);
};

class ManualClockTransport : public TransportFixture {
protected:
    ManualClockTransport()
        : TransportFixture(std::make_unique<ManualClock>()) {}
};

} // namespace kovrant::test
