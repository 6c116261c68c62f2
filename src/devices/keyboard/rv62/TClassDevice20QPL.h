#pragma once

#include "devices/keyboard/KeyboardDevice.h"

namespace kovrant {

// The RV62 gaming keyboard: the keyboard core on the RV62's table.
class TClassDevice20QPL : public KeyboardDevice {
public:
    explicit TClassDevice20QPL(DeviceHost& host);
};

} // namespace kovrant
