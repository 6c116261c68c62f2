#pragma once

#include "device/TClassDeviceModel.h"

namespace kovrant {

// The Zaro gaming monitor. Recognised through a HID interface of its own but configured
// through its embedded controller; it has no firmware files and no profile selection.
class TClassDeviceQIR4H2091 : public TClassDeviceModel {
public:
    explicit TClassDeviceQIR4H2091(DeviceHost& host);

    // Its HID interface carries nothing the program reads: every report is consumed.
    bool HandleInputReport(uint8_t, std::span<const uint8_t>) override { return true; }
    // Only ids, usage page and usage identify the monitor.
    bool MatchHidDevice(platform::HidDevice& hid) override { return MatchesIdentity(hid); }
    bool ParseFirmwareFileName(const QString&, int*, int*) override { return false; }
};

} // namespace kovrant
