#pragma once

#include "DeviceKeyboardSettings.h"
#include "platform/storage/StoredFileProblem.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kovrant {

namespace platform {
class HidController;
}
class DevicePageHost;
class TClassDevice;
class TransferClock;
struct DevicePointerSettings;
struct LightSyncRecord;
namespace macro {
class MacroStore;
}

// What a device object asks of the program that owns it: the HID controller, the clock
// its transfers read, the busy state of the main window, the firmware-update state and
// the folders. The device manager answers for the running program; tests answer with a
// small fake.
class DeviceHost {
public:
    virtual ~DeviceHost() = default;

    virtual platform::HidController& hidController() = 0;
    virtual TransferClock& clock() = 0;
    virtual QString configFolder() const = 0;

    virtual bool isTerminating() const = 0;
    // The main window is inert while device I/O runs; calls nest.
    virtual void enterBusy() = 0;
    virtual void leaveBusy() = 0;

    virtual bool firmwareUpdateInProgress() const = 0;
    virtual const TClassDevice* deviceUnderUpdate() const = 0;
    // Normal I/O to the device under update is blocked while its bootloader runs.
    virtual bool deviceIoBlocked() const = 0;

    // The working record of the light-sync page.
    virtual const LightSyncRecord& lightSyncWorking() const = 0;

    // The main window's services for device pages; none where no window exists.
    virtual DevicePageHost* pageHost() { return nullptr; }

    // Whether the main window is on screen; a profile adopted from a device then
    // becomes the shown one too.
    virtual bool isMainWindowVisible() const { return false; }
    // The user's macro library, which adopts macros read from devices; none without it.
    virtual macro::MacroStore* macroStore() { return nullptr; }
    // Puts a profile's pointer settings into the desktop session.
    virtual void applyPointerSettings(const DevicePointerSettings&) {}
    // What of the keyboard repeat the desktop session can take.
    virtual KeyRepeatSupport keyRepeatSupport() { return {}; }
    // The session's keyboard repeat in profile codes (nearest code), or nothing.
    virtual std::optional<KeyRepeat> currentKeyRepeat() { return std::nullopt; }
    // Puts the values into the session where they differ; false when one the session
    // supports failed.
    virtual bool setKeyRepeat(const KeyRepeat&) { return false; }
    // The host's Num, Caps and Scroll Lock states, or nothing where they cannot be read.
    virtual std::optional<LockKeyStates> lockKeyStates() { return std::nullopt; }
    // A stored file of the device was damaged (and set aside) or could not be read: the
    // user hears of it from the program.
    virtual void storedFileProblem(const storage::StoredFileProblem&) {}
};

} // namespace kovrant
