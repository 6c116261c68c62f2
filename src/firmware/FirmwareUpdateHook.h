#pragma once

#include <cstdint>
#include <span>

namespace kovrant {

namespace platform {
class HidDevice;
}
class TClassDevice;

// What the device manager tells the firmware updater and asks of it. The updater sees
// every device change first and every input report last; while it runs a bootloader
// transfer, normal I/O to the device under update is blocked.
class FirmwareUpdateHook {
public:
    virtual ~FirmwareUpdateHook() = default;

    virtual void handleDeviceChange() {}
    virtual void handleInputReport(const platform::HidDevice*, uint8_t, std::span<const uint8_t>) {}
    virtual bool inProgress() const { return false; }
    virtual TClassDevice* deviceUnderUpdate() const { return nullptr; }
    virtual bool ioBlocked() const { return false; }
};

} // namespace kovrant
