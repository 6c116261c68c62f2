#pragma once

#include "TClassDeviceModel.h"

namespace kovrant {

// The RV31 gaming mouse.
class TClassDevice20XB3 : public TClassDeviceModel {
public:
    explicit TClassDevice20XB3(DeviceHost& host);
};

} // namespace kovrant
