#pragma once

#include "DeviceHost.h"

namespace kovrant {

// Holds the main window's busy state for one scope.
class BusyScope {
public:
    explicit BusyScope(DeviceHost& host)
        : host_(host) {
        host_.enterBusy();
    }
    ~BusyScope() { host_.leaveBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    DeviceHost& host_;
};

} // namespace kovrant
