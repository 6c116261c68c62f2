#pragma once

#include "device/DeviceHost.h"
#include "device/LightSyncRecord.h"
#include "device/TransferClock.h"

#include <QStringList>

#include <memory>

namespace kovrant::macro {
class MacroStore;
}
namespace kovrant::platform {
class SystemSettings;
}

namespace kovrant::cli {

// What device objects need of a program that has no window: the controller, a clock,
// the configuration folder, the macro store that adopts macros read from a device, and
// the session's pointer and keyboard settings. No firmware update ever runs, and nothing is busy.
class HeadlessDeviceHost final : public DeviceHost {
public:
    explicit HeadlessDeviceHost(platform::HidController& controller);
    ~HeadlessDeviceHost() override;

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
    // Made on first use, so that merely asking which model takes an interface reads and
    // writes no file and touches no session.
    macro::MacroStore* macroStore() override;
    void applyPointerSettings(const DevicePointerSettings& settings) override;
    KeyRepeatSupport keyRepeatSupport() override;
    std::optional<KeyRepeat> currentKeyRepeat() override;
    bool setKeyRepeat(const KeyRepeat& repeat) override;
    std::optional<LockKeyStates> lockKeyStates() override;
    void storedFileProblem(const storage::StoredFileProblem& problem) override;

    // Hears of the damaged or unreadable files of the device and of the macro store.
    storage::StoredFileReport onFileProblem;

    // The pointer and keyboard values the session could not take, one phrase each
    // ("keyboard repeat rate: not supported by this session"), since the host was made.
    const QStringList& sessionProblems() const { return sessionProblems_; }

private:
    // Made on first use, like the macro store.
    platform::SystemSettings& session();
    void noteProblem(const QString& problem);

    platform::HidController& controller_;
    SteadyClock clock_;
    LightSyncRecord lightSync_;
    std::unique_ptr<macro::MacroStore> macros_;
    std::unique_ptr<platform::SystemSettings> session_;
    QStringList sessionProblems_;
};

} // namespace kovrant::cli
