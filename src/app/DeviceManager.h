#pragma once

#include "DeviceFactory.h"
#include "device/DeviceHost.h"

#include <QByteArray>
#include <QObject>

#include <array>
#include <memory>
#include <span>

namespace kovrant {

namespace platform {
class HidDevice;
class SystemSettings;
} // namespace platform
class FirmwareUpdateHook;
class LightSyncStore;
class ShellView;

// Owns one device object per supported model for the whole run, follows the HID
// controller's changes (attach, detach, which device is current, whether the window and
// the tray entry are available) and routes every input report to the object that owns
// its interface.
class DeviceManager : public QObject, public DeviceHost {
    Q_OBJECT
public:
    static constexpr int DEVICE_MAX_COUNT = 32;

    DeviceManager(platform::HidController& controller, TransferClock& clock, ShellView& shell,
                  FirmwareUpdateHook& updater, LightSyncStore& lightSync, QString configFolder);
    ~DeviceManager() override;

    // The models to create, in table order; the supported models unless set.
    void setDeviceConstructors(std::vector<DeviceConstructor> constructors) {
        constructors_ = std::move(constructors);
    }
    bool CreateDeviceObjects();
    void DestroyDeviceObjects();
    // sender is false for the firmware updater's re-enumeration request.
    void HidCtrlDeviceChange(bool sender = true);
    void HidCtrlDeviceData(const platform::HidDevice* hid, uint8_t reportId,
                           std::span<const uint8_t> data);

    bool DeviceListed(bool requireData, int index) const;
    bool AnyDeviceListed(bool requireData) const;
    bool AnyDevicePresent() const;
    int ListedKinds() const;
    bool SelectDevice(int index, bool force, bool notify);
    void SelectNextDevice();
    void SelectPreviousDevice();
    void SwitchDeviceProfile(int profile, int index);
    void SendTicks(int index);
    void UpdateTrayState(int mode);
    void ShowMainWindow(bool show, bool force);

    TClassDevice* device(int index) const;
    TClassDevice* currentDevice() const { return device(CurrentDevice); }
    int deviceCount() const { return DeviceCount; }
    // Ends every wait and ignores device events from now on.
    void setTerminating();

    // DeviceHost
    platform::HidController& hidController() override { return controller_; }
    TransferClock& clock() override { return clock_; }
    QString configFolder() const override { return configFolder_; }
    bool isTerminating() const override { return terminating_; }
    void enterBusy() override;
    void leaveBusy() override;
    bool firmwareUpdateInProgress() const override;
    const TClassDevice* deviceUnderUpdate() const override;
    bool deviceIoBlocked() const override;
    const LightSyncRecord& lightSyncWorking() const override;
    DevicePageHost* pageHost() override { return pageHost_; }
    bool isMainWindowVisible() const override;
    macro::MacroStore* macroStore() override { return macroStore_; }
    void applyPointerSettings(const DevicePointerSettings& settings) override;
    KeyRepeatSupport keyRepeatSupport() override;
    std::optional<KeyRepeat> currentKeyRepeat() override;
    bool setKeyRepeat(const KeyRepeat& repeat) override;
    std::optional<LockKeyStates> lockKeyStates() override;
    void storedFileProblem(const storage::StoredFileProblem& problem) override;

    // The shell's services, library and session settings; each may stay unset (headless).
    void setPageHost(DevicePageHost* host) { pageHost_ = host; }
    void setMacroStore(macro::MacroStore* store) { macroStore_ = store; }
    void setSystemSettings(platform::SystemSettings* settings) { systemSettings_ = settings; }

    int CurrentDevice = 0;
    bool Ready = false;
    bool DemoMode = false;
    bool ShowOnFirstDevice = true;
    bool ShowingWindow = false;
    bool ShellHookOn = false;

private:
    platform::HidController& controller_;
    TransferClock& clock_;
    ShellView& shell_;
    FirmwareUpdateHook& updater_;
    LightSyncStore& lightSync_;
    QString configFolder_;
    std::vector<DeviceConstructor> constructors_ = supportedDeviceConstructors();
    std::array<std::unique_ptr<TClassDevice>, DEVICE_MAX_COUNT> DeviceTable;
    int DeviceCount = 0;
    bool terminating_ = false;
    DevicePageHost* pageHost_ = nullptr;
    macro::MacroStore* macroStore_ = nullptr;
    platform::SystemSettings* systemSettings_ = nullptr;
};

} // namespace kovrant
