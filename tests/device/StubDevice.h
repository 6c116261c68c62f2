#pragma once

#include "device/DeviceHost.h"
#include "device/LightSyncRecord.h"
#include "device/TClassDevice.h"
#include "device/TransferClock.h"
#include "platform/hid/HidController.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kovrant::test {

// Enough of the program for device objects that never attach: an empty simulated bus, a
// clock that stands still and a temporary configuration folder.
class IdleDeviceHost : public DeviceHost {
public:
    platform::HidController& hidController() override { return controller_; }
    TransferClock& clock() override { return clock_; }
    QString configFolder() const override { return configDir_.path(); }
    bool isTerminating() const override { return false; }
    void enterBusy() override {}
    void leaveBusy() override {}
    bool firmwareUpdateInProgress() const override { return false; }
    const TClassDevice* deviceUnderUpdate() const override { return nullptr; }
    bool deviceIoBlocked() const override { return false; }
    const LightSyncRecord& lightSyncWorking() const override { return lightSync_; }

private:
    platform::HidController controller_{std::make_unique<platform::SimulatedHidBackend>()};
    ManualClock clock_;
    QTemporaryDir configDir_;
    LightSyncRecord lightSync_;
};

// A device object with neutral answers to everything a model must say about itself, for
// tests that give it only the behaviour they look at.
class StubDevice : public TClassDevice {
public:
    StubDevice(DeviceHost& host, uint16_t productId, QString model, int kind = Mouse)
        : TClassDevice(host, 0x1234, productId)
        , model_(std::move(model))
        , kind_(kind) {}

    uint8_t OutputReportId() override { return 0; }
    void DeleteStoredData() override {}
    const char* DeviceImagePath() override { return ""; }
    int CategoryTextIndex() override { return 127; }
    void GetModelName(QString& out) override { out = model_; }
    int DeviceKind() override { return kind_; }
    uint16_t MinFirmwareVersion() override { return 0; }
    uint16_t MaxFirmwareVersion() override { return 0xFFFF; }
    const char* ProfileFileExtension() override { return ".stub"; }
    const char* ProfileFileTitle() override { return "Stub"; }
    void LoadProfiles() override {}
    void SaveProfiles() override {}
    bool SupportsOnlineUpdate() override { return false; }
    int FirmwareUpdateMethod() override { return 0; }
    const char* FirmwareFileMask() override { return ""; }
    const char* FirmwareFileFormat() override { return ""; }
    const char* FirmwareFamilyName() override { return ""; }

private:
    QString model_;
    int kind_;
};

} // namespace kovrant::test
