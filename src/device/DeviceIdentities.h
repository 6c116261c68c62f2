#pragma once

#include <cstdint>
#include <span>

namespace kovrant {

enum class IdentityRole {
    Device,             // a supported model in normal operation
    FeatureBootloader,  // the feature-report bootloader shared by the models
    ReceiverBootloader, // the RV53 receiver in its bootloader
};

// One USB identity the program talks to. The device classes, kovrantctl and the
// generated udev rules read this table, so a new product id is one line here.
struct UsbIdentity {
    const char* model;
    uint16_t vendorId;
    uint16_t productId;
    uint16_t usagePage;
    uint16_t usage;
    uint8_t reportId; // id in the input and output capabilities; 0 = not tested
    IdentityRole role;
    bool usbNodeAccess; // its raw USB node is used too (the monitor's EC)
};

std::span<const UsbIdentity> supportedIdentities();

// The entry of a vendor/product pair, or nullptr.
const UsbIdentity* findIdentity(uint16_t vendorId, uint16_t productId);
// The entry of a model name ("RV31"), or nullptr.
const UsbIdentity* findIdentity(const char* model);

} // namespace kovrant
