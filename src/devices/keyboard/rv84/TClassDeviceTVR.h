#pragma once

#include "device/TClassDeviceModel.h"

namespace kovrant {

// The RV84 keyboard family: the RV84 and its variants RV84-1 and RV84-2 share the
// protocol and differ in identity, firmware range and profile seeds.
class TClassDeviceTVR : public TClassDeviceModel {
public:
    explicit TClassDeviceTVR(DeviceHost& host);

protected:
    TClassDeviceTVR(DeviceHost& host, const DeviceModelTraits& traits);
};

class TClassDeviceTVR_1 : public TClassDeviceTVR {
public:
    explicit TClassDeviceTVR_1(DeviceHost& host);
};

class TClassDeviceTVR_2 : public TClassDeviceTVR {
public:
    explicit TClassDeviceTVR_2(DeviceHost& host);
};

} // namespace kovrant
