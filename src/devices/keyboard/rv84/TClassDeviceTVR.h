#pragma once

#include "devices/keyboard/KeyboardDevice.h"

namespace kovrant {

// The RV84 keyboard family: each variant is the keyboard core on its own table, with
// its own profiles, caches and timers, so all three can be attached beside an RV62.
class TClassDeviceTVR : public KeyboardDevice {
public:
    explicit TClassDeviceTVR(DeviceHost& host);
};

class TClassDeviceTVR_1 : public KeyboardDevice {
public:
    explicit TClassDeviceTVR_1(DeviceHost& host);
};

class TClassDeviceTVR_2 : public KeyboardDevice {
public:
    explicit TClassDeviceTVR_2(DeviceHost& host);
};

} // namespace kovrant
