#pragma once

#include "device/TClassDeviceModel.h"

namespace kovrant {

// The RV97 mouse mat: one lighting page.
class TClassDeviceUJ8 : public TClassDeviceModel {
public:
    explicit TClassDeviceUJ8(DeviceHost& host);
};

} // namespace kovrant
