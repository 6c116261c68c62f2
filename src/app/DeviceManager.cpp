/*
 * Keeps the device objects built from constructors_ and reacts to the HID controller's
 * device-change and input-report signals. It keeps the shell's window, tray entry, shell hook and
 * device selection in step with which devices are listed. Events do nothing until Ready is set,
 * and nothing again after setTerminating. A device change rescans every object with
 * CheckConnection, then reselects, shows the window on the first attachment, or closes to tray
 * when nothing is listed. The DeviceHost overrides forward to the shell, the updater, the light
 * sync store and the optional system settings.
 */
#include "DeviceManager.h"

#include "DeviceFactory.h"
#include "ShellView.h"
#include "app/lightsync/LightSyncStore.h"
#include "device/DevicePointerSettings.h"
#include "device/TClassDevice.h"
#include "device/TransferClock.h"
#include "device/TransferWait.h"
#include "firmware/FirmwareUpdateHook.h"
#include "platform/hid/HidController.h"
#include "platform/settings/SystemSettings.h"

namespace kovrant {

namespace {

// How long ShowMainWindow waits for the window to reach the foreground when it did not bring the
// window up itself.
constexpr uint32_t ForegroundWaitMs = 1000;

// Clears a re-entrance flag however the scope ends.
class FlagScope {
public:
    // Sets the flag on entry. The destructor clears it on every return path, so a nested
    // ShowMainWindow call sees ShowingWindow and returns.
    explicit FlagScope(bool& flag)
        : flag_(flag) {
        flag_ = true;
    }
    ~FlagScope() { flag_ = false; }
    // Copying is deleted so that only one object ever clears the flag.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

DeviceManager::DeviceManager(platform::HidController& controller, TransferClock& clock,
                             ShellView& shell, FirmwareUpdateHook& updater,
                             LightSyncStore& lightSync, QString configFolder)
    : controller_(controller)
    , clock_(clock)
    , shell_(shell)
    , updater_(updater)
    , lightSync_(lightSync)
    , configFolder_(std::move(configFolder)) {
    connect(&controller_, &platform::HidController::deviceChange, this, [this] {
        TransferWait::wakeAll(); // waits on an interface that just went end now
        // true marks a real controller change, which rescans every device.
        HidCtrlDeviceChange(true);
    });
    connect(&controller_, &platform::HidController::deviceData, this,
            [this](platform::HidDevice* hid, quint8 reportId, const QByteArray& data) {
                // The span views the signal's QByteArray without copying and is valid only for the
                // duration of this call.
                HidCtrlDeviceData(hid, reportId,
                                  std::span(reinterpret_cast<const uint8_t*>(data.constData()),
                                            size_t(data.size())));
            });
}

DeviceManager::~DeviceManager() {
    DestroyDeviceObjects();
}

// Rebuilds from scratch, passing *this as each device's host. It stops with false at 32 objects or
// when a constructor returns null; objects made so far stay counted, and demo mode is then not
// applied.
bool DeviceManager::CreateDeviceObjects() {
    DestroyDeviceObjects();
    for (const DeviceConstructor& construct : constructors_) {
        if (DeviceCount >= DEVICE_MAX_COUNT) {
            shell_.showPlainMessage(QStringLiteral("deviceMaxCount > DEVICE_MAX_COUNT!!"));
            return false;
        }
        DeviceTable[size_t(DeviceCount)] = construct(*this);
        if (!DeviceTable[size_t(DeviceCount)])
            return false;
        ++DeviceCount;
    }
    // Demo mode marks objects virtual only after all of them exist.
    if (DemoMode)
        for (int i = 0; i < DeviceCount; ++i)
            DeviceTable[size_t(i)]->SetVirtual(true);
    return true;
}

void DeviceManager::DestroyDeviceObjects() {
    // Resets all 32 slots, not only the first DeviceCount.
    for (auto& entry : DeviceTable)
        entry.reset();
    DeviceCount = 0;
}

TClassDevice* DeviceManager::device(int index) const {
    // Any out-of-range index, including -1, gives null, which SendTicks and DeviceListed rely on.
    return index >= 0 && index < DeviceCount ? DeviceTable[size_t(index)].get() : nullptr;
}

void DeviceManager::setTerminating() {
    // The flag is set before the wake, so woken waits whose predicates test terminating_ end at
    // once.
    terminating_ = true;
    TransferWait::wakeAll();
}

void DeviceManager::HidCtrlDeviceChange(bool sender) {
    if (!Ready || terminating_)
        return;
    // The updater's request (sender false) is acted on only during an update of a device that has
    // a second version.
    if (!sender && !(updater_.inProgress() && updater_.deviceUnderUpdate() &&
                     updater_.deviceUnderUpdate()->HasSecondVersion()))
        return;
    // Captured before any CheckConnection, so the code below can tell the first attachment from
    // later ones.
    const bool presentBefore = AnyDevicePresent();
    bool removed = false;
    bool attached = false;
    int newcomer = -1;
    if (sender) {
        updater_.handleDeviceChange();
        for (int i = 0; i < DeviceCount; ++i) {
            // A negative result counts as a removal and a positive one as an attachment. newcomer
            // is the first attached object that is now present.
            const int result = DeviceTable[size_t(i)]->CheckConnection();
            removed |= result < 0;
            if (result > 0) {
                attached = true;
                if (newcomer < 0 && DeviceTable[size_t(i)]->IsPresent())
                    newcomer = i;
            }
        }
    } else {
        // The device under update is reattached without a rescan and counts as an attachment.
        updater_.deviceUnderUpdate()->OnFirmwareReattach();
        attached = true;
    }

    if (AnyDeviceListed(false)) {
        // If the current device can no longer be selected, the next listed one is tried.
        if (removed && !SelectDevice(CurrentDevice, false, false))
            SelectNextDevice();
        if (attached) {
            UpdateTrayState(-1);
            if (presentBefore) {
                // Example: device 0 is current and device 3 attaches, so device 3 is activated
                // with false while the selection stays on 0. During an update or an updater
                // request, the newcomer or else the current device is activated.
                if (updater_.inProgress() || !sender ||
                    (newcomer >= 0 && newcomer != CurrentDevice)) {
                    if (TClassDevice* target = newcomer >= 0 ? device(newcomer) : currentDevice())
                        target->Activate(false);
                }
                shell_.refreshDeviceCaption();
            } else {
                // On the first attachment the newcomer is selected and the window shown.
                // ShowOnFirstDevice is honoured only once, after which show follows the window's
                // visibility.
                if (newcomer >= 0)
                    SelectDevice(newcomer, false, true);
                ShowMainWindow(ShowOnFirstDevice, true);
                ShowOnFirstDevice = false;
            }
        }
        SendTicks(-1);
        shell_.setShellHook(true);
        ShellHookOn = true;
    } else {
        // With nothing listed, the hook goes off and the window closes to tray.
        shell_.setShellHook(false);
        ShellHookOn = false;
        UpdateTrayState(-1);
        shell_.closeToTray();
    }
    if (removed || attached)
        shell_.devicesChanged(ListedKinds());
}

void DeviceManager::HidCtrlDeviceData(const platform::HidDevice* hid, uint8_t reportId,
                                      std::span<const uint8_t> data) {
    if (!Ready || terminating_)
        return;
    // The first object that claims the report ends the search, so table order decides precedence.
    // The updater sees every report either way.
    for (int i = 0; i < DeviceCount; ++i)
        if (DeviceTable[size_t(i)]->RouteInputReport(hid, reportId, data))
            break;
    updater_.handleInputReport(hid, reportId, data);
}

bool DeviceManager::DeviceListed(bool requireData, int index) const {
    // Index -1 stands for the current device.
    const TClassDevice* target = index == -1 ? device(CurrentDevice) : device(index);
    return target && target->IsListed(requireData);
}

bool DeviceManager::AnyDeviceListed(bool requireData) const {
    for (int i = 0; i < DeviceCount; ++i)
        if (DeviceTable[size_t(i)]->IsListed(requireData))
            return true;
    return false;
}

bool DeviceManager::AnyDevicePresent() const {
    for (int i = 0; i < DeviceCount; ++i)
        if (DeviceTable[size_t(i)]->IsPresent())
            return true;
    return false;
}

int DeviceManager::ListedKinds() const {
    int kinds = 0;
    for (int i = 0; i < DeviceCount; ++i)
        if (DeviceTable[size_t(i)]->IsListed(false))
            kinds |= DeviceTable[size_t(i)]->DeviceKind();
    return kinds;
}

bool DeviceManager::SelectDevice(int index, bool force, bool notify) {
    // Only an in-range device listed with data can be selected. force rebuilds the page area even
    // for the same index.
    if (index < 0 || index >= DeviceCount || !DeviceListed(true, index))
        return false;
    bool changed = false;
    if (force || index != CurrentDevice) {
        CurrentDevice = index;
        shell_.rebuildPageArea();
        changed = true;
    }
    TClassDevice& selected = *DeviceTable[size_t(index)];
    // Labels and caption are refreshed on every successful call, but the page is shown only when
    // the selection changed.
    shell_.refreshProfileLabels();
    shell_.refreshDeviceCaption();
    if (changed)
        shell_.showDevicePage(selected.CurrentPage);
    if (notify && !updater_.inProgress() && shell_.isWindowVisible() &&
        shell_.isWindowForeground() && selected.IsPresent() && selected.FirmwareSupported == 1 &&
        !selected.IsOsSupported())
        shell_.showOsNotSupported(selected.CategoryTextIndex());
    return true;
}

void DeviceManager::SelectNextDevice() {
    // Tries the following indexes and ends back on the current one. Example: with 4 devices and
    // current 2 it tries 3, 0, 1, 2. With no devices the loop never runs, so no modulo by zero
    // occurs.
    for (int step = 1; step <= DeviceCount; ++step)
        if (SelectDevice((CurrentDevice + step) % DeviceCount, false, true))
            return;
}

void DeviceManager::SelectPreviousDevice() {
    for (int step = 1; step <= DeviceCount; ++step)
        if (SelectDevice(((CurrentDevice - step) % DeviceCount + DeviceCount) % DeviceCount, false,
                         true))
            return;
}

void DeviceManager::SwitchDeviceProfile(int profile, int index) {
    // Any out-of-range index falls back to the current device, and a negative profile takes the
    // current device's shown profile.
    if (index < 0 || index >= DeviceCount)
        index = CurrentDevice;
    TClassDevice* target = device(index);
    if (!target)
        return;
    if (profile < 0) {
        const TClassDevice* current = currentDevice();
        profile = current ? current->ShownProfile : target->ShownProfile;
    }
    // Profiles are loaded before one is selected.
    target->LoadProfiles();
    target->SelectProfile(profile);
    shell_.refreshProfileLabels();
}

void DeviceManager::SendTicks(int index) {
    // A valid index ticks that device only, while -1 or any other out-of-range index ticks all of
    // them.
    if (TClassDevice* target = device(index)) {
        target->SendTick();
        return;
    }
    for (int i = 0; i < DeviceCount; ++i)
        DeviceTable[size_t(i)]->SendTick();
}

void DeviceManager::UpdateTrayState(int mode) {
    // A negative mode derives the state from whether any device is listed with data. 0 turns the
    // tray state off and a positive mode turns it on.
    shell_.setTrayState(mode < 0 ? AnyDeviceListed(true) : mode > 0);
}

void DeviceManager::ShowMainWindow(bool show, bool force) {
    // Refuses a nested call, a call before Ready, and a call while the tray configuration is
    // disabled.
    if (!Ready || ShowingWindow || !shell_.trayConfigEnabled())
        return;
    FlagScope showing(ShowingWindow);
    // A show of false keeps the window's current visibility.
    if (!show)
        show = shell_.isWindowVisible();
    // Pointer state is cleared even when nothing is listed.
    shell_.resetPointerState();
    for (int i = 0; i < DeviceCount; ++i)
        DeviceTable[size_t(i)]->ClearPagePointerState();
    if (!AnyDeviceListed(false))
        return;
    bool broughtUp = false;
    // When forced or hidden, every device is activated and the current one reselected. If that
    // fails, the next device is picked and the window counts as not brought up, so the foreground
    // wait below runs.
    if (force || !shell_.isWindowVisible()) {
        if (!show && shell_.isWindowVisible())
            shell_.hideWindow();
        for (int i = 0; i < DeviceCount; ++i)
            DeviceTable[size_t(i)]->Activate(show);
        broughtUp = true;
        if (!SelectDevice(CurrentDevice, true, true)) {
            SelectNextDevice();
            broughtUp = false;
        }
    }
    if (show) {
        shell_.showWindow();
        if (!broughtUp) {
            // Waits up to 1000 ms on the transfer clock for foreground, termination, or no listed
            // device, and gives up if nothing remains listed.
            TransferWait::until(clock_, clock_.tickMs() + ForegroundWaitMs, [this] {
                return terminating_ || shell_.isWindowForeground() || !AnyDeviceListed(false);
            });
            if (!AnyDeviceListed(false))
                return;
        }
        // Reselects with notify, so the unsupported-OS notice can appear once the window is in
        // front.
        SelectDevice(CurrentDevice, false, true);
    }
    SendTicks(-1);
}

void DeviceManager::enterBusy() {
    shell_.enterBusy();
}
void DeviceManager::leaveBusy() {
    shell_.leaveBusy();
}
bool DeviceManager::firmwareUpdateInProgress() const {
    return updater_.inProgress();
}
const TClassDevice* DeviceManager::deviceUnderUpdate() const {
    return updater_.deviceUnderUpdate();
}
bool DeviceManager::deviceIoBlocked() const {
    return updater_.ioBlocked();
}
const LightSyncRecord& DeviceManager::lightSyncWorking() const {
    return lightSync_.working();
}

bool DeviceManager::isMainWindowVisible() const {
    return shell_.isWindowVisible();
}

void DeviceManager::storedFileProblem(const storage::StoredFileProblem& problem) {
    shell_.storedFileProblem(problem);
}

void DeviceManager::applyPointerSettings(const DevicePointerSettings& settings) {
    // Does nothing without system settings.
    if (systemSettings_)
        platform::ApplyPointerSettings(*systemSettings_,
                                       {settings.precision, settings.speed, settings.doubleClickMs,
                                        settings.wheelLines, settings.wheelOnePage});
}

KeyRepeatSupport DeviceManager::keyRepeatSupport() {
    // Without system settings this reports a default-constructed support value.
    if (!systemSettings_)
        return {};
    return {systemSettings_->Supports(platform::KeyboardSetting::RepeatDelay),
            systemSettings_->Supports(platform::KeyboardSetting::RepeatRate)};
}

std::optional<KeyRepeat> DeviceManager::currentKeyRepeat() {
    // Gives nullopt when there are no settings or the read yields nothing.
    const auto codes = systemSettings_ ? platform::ReadKeyRepeat(*systemSettings_) : std::nullopt;
    return codes ? std::optional<KeyRepeat>({codes->delay, codes->rate}) : std::nullopt;
}

bool DeviceManager::setKeyRepeat(const KeyRepeat& repeat) {
    // Gives false without settings or when any part of the apply failed.
    return systemSettings_ &&
           !platform::ApplyKeyRepeat(*systemSettings_, {repeat.delay, repeat.rate}).AnyFailed();
}

std::optional<LockKeyStates> DeviceManager::lockKeyStates() {
    const auto keys = systemSettings_ ? platform::ReadLockKeys(*systemSettings_) : std::nullopt;
    return keys ? std::optional<LockKeyStates>({keys->numLock, keys->capsLock, keys->scrollLock})
                : std::nullopt;
}

} // namespace kovrant
