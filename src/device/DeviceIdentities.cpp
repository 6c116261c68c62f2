/*
 * Keeps the fixed table of USB identities the program talks to and finds rows in it, either by
 * vendor/product pair or by exact model name. Both lookups scan the table in order, return a
 * pointer into the static array, which lives as long as the program, and give nullptr when no row
 * matches.
 */
#include "DeviceIdentities.h"

#include <array>
#include <cstring>

namespace kovrant {

namespace {

constexpr uint16_t Vyr = 0x3938;
constexpr uint16_t Bootloader = 0x062A;

// Rows are scanned top to bottom, so if two rows shared a vendor/product pair or a model name,
// only the upper one could ever be found.
constexpr std::array Identities{
    UsbIdentity{"RV31", Vyr, 0x1179, 0xFF19, 0xFF19, 4, IdentityRole::Device, false},
    UsbIdentity{"RV53", Vyr, 0x1161, 0xFF32, 0xFF32, 4, IdentityRole::Device, false},
    UsbIdentity{"RV62", Vyr, 0x1178, 0xFF19, 0xFF19, 9, IdentityRole::Device, false},
    UsbIdentity{"RV84", Vyr, 0x1160, 0xFF19, 0xFF19, 9, IdentityRole::Device, false},
    UsbIdentity{"RV84-1", Vyr, 0x1227, 0xFF19, 0xFF19, 9, IdentityRole::Device, false},
    UsbIdentity{"RV84-2", Vyr, 0x1228, 0xFF19, 0xFF19, 9, IdentityRole::Device, false},
    UsbIdentity{"RV97", Vyr, 0x1162, 0xFF19, 0xFF19, 4, IdentityRole::Device, false},
    UsbIdentity{"Zaro Monitor", 0x0CF2, 0x7750, 0xFF72, 0x00A1, 0, IdentityRole::Device, true},
    UsbIdentity{"Bootloader", Bootloader, 0xF108, 0xFE08, 0xFE08, 0,
                IdentityRole::FeatureBootloader, false},
    UsbIdentity{"RV53 receiver bootloader", Bootloader, 0x32AB, 0xFF32, 0x0000, 0,
                IdentityRole::ReceiverBootloader, false},
};

} // namespace

// The span views the static array itself; nothing is copied.
std::span<const UsbIdentity> supportedIdentities() {
    return Identities;
}

const UsbIdentity* findIdentity(uint16_t vendorId, uint16_t productId) {
    for (const UsbIdentity& identity : Identities)
        if (identity.vendorId == vendorId && identity.productId == productId)
            return &identity;
    return nullptr;
}

// model must be a non-null, NUL-terminated string; strcmp matches exactly and case-sensitively, so
// "rv31" finds nothing.
const UsbIdentity* findIdentity(const char* model) {
    for (const UsbIdentity& identity : Identities)
        if (std::strcmp(identity.model, model) == 0)
            return &identity;
    return nullptr;
}

} // namespace kovrant
