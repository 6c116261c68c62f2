// The emulators are written from the protocol tables and the identity table by hand;
// each checks the other, so a mistyped product id or usage shows up here.
#include "device/DeviceIdentities.h"
#include "platform/hid/HidReportDescriptor.h"
#include "sim/SimCatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace kovrant {
namespace {

using ::testing::Contains;

// Bytes one report takes on the wire: the caps length counts an id byte even when the
// collection sends none.
int wireBytes(uint16_t capsLength, const std::vector<uint8_t>& ids) {
    const bool numbered = ids != std::vector<uint8_t>{0};
    return capsLength - (numbered ? 0 : 1);
}

TEST(SimCatalogIdentities, EveryEmulatorLooksLikeItsTableEntry) {
    size_t devices = 0;
    for (const UsbIdentity& identity : supportedIdentities()) {
        if (identity.role != IdentityRole::Device)
            continue;
        ++devices;
        SCOPED_TRACE(identity.model);
        const auto& models = sim::simModels();
        const auto model = std::find_if(models.begin(), models.end(), [&](const auto& entry) {
            return entry.identity.vendorId == identity.vendorId &&
                   entry.identity.productId == identity.productId;
        });
        ASSERT_NE(model, models.end()) << "no emulator for this vendor/product";

        const auto emulator = sim::createSimDevice(model->identity.model);
        ASSERT_NE(emulator, nullptr);
        const platform::HidDescriptorLayout layout =
            platform::parseReportDescriptor(emulator->reportDescriptor());
        ASSERT_TRUE(layout.ok()) << layout.error;
        ASSERT_EQ(layout.collections.size(), 1u);
        const platform::HidCaps& caps = layout.collections[0];
        EXPECT_EQ(caps.usagePage, identity.usagePage);
        EXPECT_EQ(caps.usage, identity.usage);
        if (identity.reportId != 0) {
            EXPECT_THAT(caps.inputReportIds, Contains(identity.reportId));
            EXPECT_THAT(caps.outputReportIds, Contains(identity.reportId));
        }
        EXPECT_EQ(wireBytes(caps.inputReportLength, caps.inputReportIds), 64);
        EXPECT_EQ(wireBytes(caps.outputReportLength, caps.outputReportIds), 64);
    }
    EXPECT_EQ(devices, sim::simModels().size()) << "an emulator has no table entry";
}

} // namespace
} // namespace kovrant
