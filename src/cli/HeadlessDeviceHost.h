#pragma once

#include "DeviceHost.h"
#include "LightSyncRecord.h"
#include "TransferClock.h"

namespace kovrant::cli {

// What device objects need of a program that has no window: the controller, a clock and
// the configuration folder. No firmware update ever runs, and nothing is busy.
class HeadlessDeviceHost final : public DeviceHost {
public:
    explicit HeadlessDeviceHost(platform::HidController& controller);

    platform::HidController& hidController() override { return controller_; }
    TransferClock& clock() override { return clock_; }
    QString configFolder() const override;
    bool isTerminating() const override { return false; }
    void enterBusy() override {}
    void leaveBusy() override {}
    bool firmwareUpdateInProgress() const override { return false; }
    const TClassDevice* deviceUnderUpdate() const override { return nullptr; }
    bool deviceIoBlocked() const override { return false; }
    const LightSyncRecord& lightSyncWorking() const override { return lightSync_; }

private:
    platform::HidController& controller_;
    SteadyClock clock_;
    LightSyncRecord lightSync_;
};

} // namespace kovrant::cli
