#include "device/DeviceIdentities.h"

#include <gtest/gtest.h>

namespace kovrant {
namespace {

// findIdentity answers the first match, so a repeated pair would hide an entry.
TEST(DeviceIdentities, EachVendorProductPairIsListedOnceAndFound) {
    for (const UsbIdentity& identity : supportedIdentities()) {
        SCOPED_TRACE(identity.model);
        EXPECT_EQ(findIdentity(identity.vendorId, identity.productId), &identity);
    }
    EXPECT_EQ(findIdentity(0x3938, 0x0000), nullptr);
}

} // namespace
} // namespace kovrant
