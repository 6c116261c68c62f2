#pragma once

#include "device/DeviceHost.h"
#include "device/LightSyncRecord.h"
#include "device/TransferClock.h"
#include "platform/hid/HidController.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace kovrant::test {

// The program around a few device objects, reduced to what the transport sees: a bus
// (the simulated one unless another backend is given), a clock, a temporary configuration folder,
// and the manager's two duties towards the objects — check every object on each device change
// (after waking the waits), and offer each input report in object order until one takes it.
class FakeDeviceHost : public DeviceHost {
public:
    explicit FakeDeviceHost(std::unique_ptr<TransferClock> clock);
    FakeDeviceHost(std::unique_ptr<TransferClock> clock,
                   std::unique_ptr<platform::HidBackend> backend);

    // Only for a host on the simulated bus.
    platform::SimulatedHidBackend& backend() { return *backend_; }
    // Objects in table order.
    void addObject(TClassDevice& device) { objects_.push_back(&device); }
    // Every CheckConnection answer of the change handler, object after object.
    const std::vector<int>& checkResults() const { return checkResults_; }
    // How many input reports have been offered to the objects.
    int inputReports() const { return inputReports_; }

    platform::HidController& hidController() override { return controller_; }
    TransferClock& clock() override { return *clock_; }
    QString configFolder() const override { return configDir_.path(); }
    bool isTerminating() const override { return false; }
    void enterBusy() override { ++busyDepth_; }
    void leaveBusy() override { --busyDepth_; }
    bool firmwareUpdateInProgress() const override { return false; }
    const TClassDevice* deviceUnderUpdate() const override { return nullptr; }
    bool deviceIoBlocked() const override { return false; }
    const LightSyncRecord& lightSyncWorking() const override { return lightSync_; }

    int busyDepth() const { return busyDepth_; }

private:
    std::unique_ptr<TransferClock> clock_;
    QTemporaryDir configDir_;
    platform::SimulatedHidBackend* backend_ = nullptr;
    platform::HidController controller_;
    std::vector<TClassDevice*> objects_;
    std::vector<int> checkResults_;
    int busyDepth_ = 0;
    int inputReports_ = 0;
    LightSyncRecord lightSync_;
};

} // namespace kovrant::test
