#pragma once

#include "EmulatedHidraw.h"
#include "GLibHandles.h"

#include <umockdev.h>

#include <memory>
#include <string>
#include <vector>

namespace kovrant::test {

// A umockdev test bed holding emulated HID devices. The process must run under
// umockdev-wrapper; the bed's root is in $UMOCKDEV_DIR for this process and its children.
class UmockdevHidBus {
public:
    UmockdevHidBus();
    ~UmockdevHidBus();
    UmockdevHidBus(const UmockdevHidBus&) = delete;
    UmockdevHidBus& operator=(const UmockdevHidBus&) = delete;

    // Plugs in the device as the next hidraw node (/dev/hidraw0, 1, ...).
    EmulatedHidraw& plug(std::unique_ptr<sim::SimDevice> device,
                         HidTransport transport = HidTransport::Usb);

    UMockdevTestbed* testbed() const { return testbed_.get(); }
    std::string rootDir() const;
    // The kernel numbers HID devices in the order they appear, never reusing a number.
    unsigned nextHidSequence() { return ++hidSequence_; }

private:
    GObjectPtr<UMockdevTestbed> testbed_;
    std::vector<std::unique_ptr<EmulatedHidraw>> devices_;
    unsigned hidSequence_ = 0;
};

} // namespace kovrant::test
