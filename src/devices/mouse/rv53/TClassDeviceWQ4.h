#pragma once

#include "device/TClassDeviceModel.h"

namespace kovrant {

// The RV53 gaming mouse, updated through its receiver.
class TClassDeviceWQ4 : public TClassDeviceModel {
public:
    explicit TClassDeviceWQ4(DeviceHost& host);
};

} // namespace kovrant
