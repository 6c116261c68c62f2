#pragma once

#include "devices/mouse/rv31/TClassDevice20XB3.h"

namespace kovrant::test {

// The RV31's identity and report ids without its protocol: an object that reads nothing
// at attach, so a transport test sees only the transfers it causes itself.
class PlainRv31 : public TClassDeviceModel {
public:
    explicit PlainRv31(DeviceHost& host)
        : TClassDeviceModel(host, Rv31Traits) {}
};

} // namespace kovrant::test
