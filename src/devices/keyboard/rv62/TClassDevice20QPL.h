#pragma once

#include "device/TClassDeviceModel.h"

namespace kovrant {

// The RV62 gaming keyboard.
class TClassDevice20QPL : public TClassDeviceModel {
public:
    explicit TClassDevice20QPL(DeviceHost& host);
};

} // namespace kovrant
