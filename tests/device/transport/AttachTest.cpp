// Attach and detach: which interface an object takes, what it learns from it, and which
// reports reach it afterwards.
#include "TransportFixture.h"
#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "devices/keyboard/rv84/TClassDeviceTVR.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "devices/mouse/rv53/TClassDeviceWQ4.h"
#include "platform/hid/HidDevice.h"
#include "sim/FeatureBootloaderEmulator.h"
#include "sim/SimCatalog.h"
#include "sim/VendorHidEmulator.h"

#include <gmock/gmock.h>

#include <array>

namespace kovrant::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Rv31 = RecordingDevice<TClassDevice20XB3>;
using Rv53 = RecordingDevice<TClassDeviceWQ4>;
using Rv62 = RecordingDevice<TClassDevice20QPL>;
using Rv84 = RecordingDevice<TClassDeviceTVR>;
using Rv84v1 = RecordingDevice<TClassDeviceTVR_1>;

// Copies the catalogue model and changes only the reported version, so a test can probe the bounds
// of a firmware range.
std::unique_ptr<sim::SimDevice> withVersion(const char* model, uint16_t version) {
    sim::SimModel emulated = *sim::findSimModel(model);
    emulated.identity.versionNumber = version;
    return std::make_unique<sim::VendorHidEmulator>(emulated);
}

// The bootloader has the model's vendor and product ids under its own name "<model>-BOOT", which
// gives the interface path sim/RV31-BOOT used below.
std::unique_ptr<sim::SimDevice> bootloaderOf(const char* model) {
    const sim::SimModel& normal = *sim::findSimModel(model);
    return std::make_unique<sim::FeatureBootloaderEmulator>(
        std::string(model) + "-BOOT", normal.identity.vendorId, normal.identity.productId);
}

// Throws when no interface has the path, so a test fails there instead of using a missing
// interface.
platform::HidDevice& interfaceOf(platform::HidController& controller, const QString& path) {
    for (platform::HidDevice* hid : controller.devices())
        if (hid->path() == path)
            return *hid;
    throw std::runtime_error("no interface " + path.toStdString());
}

using Attach = TransportFixture;

// CheckConnection answers 1 on attach and -1 on detach from the change handler, and 0 when called
// again with nothing changed; busyDepth 0 shows every enterBusy was matched by a leaveBusy.
TEST_F(Attach, UnplugAnswersMinusOnceThenZeroAndReplugAttachesAgain) {
    Rv31& device = addObject<Rv31>();
    plug("RV31");
    EXPECT_THAT(host.checkResults(), ElementsAre(1));
    EXPECT_EQ(device.AttachCount, 1);
    EXPECT_EQ(device.FirmwareVersion, 0x0210);
    EXPECT_EQ(device.ProductName, QStringLiteral("RV31 Gaming Mouse"));
    EXPECT_EQ(host.busyDepth(), 0);

    unplug("RV31");
    EXPECT_THAT(host.checkResults(), ElementsAre(1, -1));
    EXPECT_EQ(device.CheckConnection(), 0);
    EXPECT_EQ(device.CheckConnection(), 0);
    // Detaching clears what was read at attach: version -1, an empty name and no loaded data.
    EXPECT_EQ(device.FirmwareVersion, -1);
    EXPECT_TRUE(device.ProductName.isEmpty());
    EXPECT_EQ(device.DataLoaded, 0);

    replug("RV31");
    EXPECT_THAT(host.checkResults(), ElementsAre(1, -1, 1));
    EXPECT_EQ(device.AttachCount, 2);
    EXPECT_TRUE(device.IsPresent());
    EXPECT_EQ(device.CheckConnection(), 0);
}

// A virtual object answers 1 on every call and is listed, but it is never present or attached, so
// its transfers fail.
TEST_F(Attach, VirtualObjectAnswersOneEveryTimeAndIsListed) {
    Rv31& device = addObject<Rv31>();
    EXPECT_FALSE(device.IsListed(false));
    device.SetVirtual(true);
    EXPECT_EQ(device.CheckConnection(), 1);
    EXPECT_EQ(device.CheckConnection(), 1);
    EXPECT_TRUE(device.IsListed(true));
    EXPECT_FALSE(device.IsPresent());
    EXPECT_EQ(device.AttachCount, 0);
    // A demo object never talks to a device.
    EXPECT_FALSE(device.SendCommand(1, 0, nullptr, 0));
}

// The factory pointer lets one parameter table build a different device class for each row.
struct VersionCase {
    const char* model;
    uint16_t version;
    bool supported;
    std::unique_ptr<TClassDevice> (*make)(DeviceHost&);
};

// gtest prints a failing parameter with this, as the model and its version in hex.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.model << " 0x" << std::hex << c.version;
}

template <typename Device>
std::unique_ptr<TClassDevice> make(DeviceHost& host) {
    return std::make_unique<Device>(host);
}

class FirmwareRange : public TransportFixture, public ::testing::WithParamInterface<VersionCase> {};

// The feature read succeeds only when the version is supported, so unsupported firmware blocks
// ordinary transfers.
TEST_P(FirmwareRange, BoundsAreSupportedAndOneBeyondIsNot) {
    const VersionCase& c = GetParam();
    TClassDevice& device = addObject(c.make(host));
    plug(withVersion(c.model, c.version));
    ASSERT_TRUE(device.IsPresent());
    EXPECT_EQ(device.FirmwareVersion, c.version);
    EXPECT_EQ(device.FirmwareSupported, c.supported);
    uint8_t tick[4];
    EXPECT_EQ(device.GetFeatureReport(0x3F, tick, 4), c.supported);
}

// Each model is tried at its bounds and one step outside them, e.g. RV31 accepts 0x0200 to 0x0299
// and refuses 0x01FF and 0x029A.
INSTANTIATE_TEST_SUITE_P(Models, FirmwareRange,
                         ::testing::Values(VersionCase{"RV31", 0x01FF, false, make<Rv31>},
                                           VersionCase{"RV31", 0x0200, true, make<Rv31>},
                                           VersionCase{"RV31", 0x0299, true, make<Rv31>},
                                           VersionCase{"RV31", 0x029A, false, make<Rv31>},
                                           VersionCase{"RV84-1", 0x0000, false, make<Rv84v1>},
                                           VersionCase{"RV84-1", 0x0001, true, make<Rv84v1>},
                                           VersionCase{"RV84-1", 0x0099, true, make<Rv84v1>},
                                           VersionCase{"RV84-1", 0x009A, false, make<Rv84v1>},
                                           VersionCase{"RV53", 0x0008, false, make<Rv53>},
                                           VersionCase{"RV53", 0x0009, true, make<Rv53>}));

// The bootloader attaches with version 0 and no support, and every later transfer is refused
// before it reaches the bus.
TEST_F(Attach, BootloaderOfTheModelAttachesWithItsFirmwareUnsupported) {
    Rv31& device = addObject<Rv31>();
    sim::SimDevice& bootloader = plug(bootloaderOf("RV31"));
    ASSERT_TRUE(device.IsPresent());
    EXPECT_EQ(device.FirmwareVersion, 0);
    EXPECT_EQ(device.FirmwareSupported, 0);
    EXPECT_TRUE(device.IsListed(true)) << "it stays listed to be offered the update";

    std::array<uint8_t, 4> data{};
    EXPECT_FALSE(device.SendCommand(1, 0, nullptr, 0));
    EXPECT_FALSE(device.GetFeatureReport(6, data.data(), 4));
    EXPECT_FALSE(device.SetFeatureReport(5, data.data(), 4));
    EXPECT_FALSE(device.SendTick());
    // The identity read of the match is the only request the bootloader ever saw.
    const auto requests = bootloader.transfers();
    // The single request is the 5-byte GetFeature of report 6 made while matching, so no refused
    // transfer was sent.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, sim::SimTransferKind::GetFeature);
    EXPECT_EQ(requests[0].bytes.size(), 5u);
    EXPECT_EQ(requests[0].bytes[0], 6);
}

// The RV31 object is added first but passes over the RV62's bootloader, which the RV62 object then
// takes.
TEST_F(Attach, BootloaderOfAnotherModelIsLeftToThatModel) {
    Rv31& rv31 = addObject<Rv31>();
    Rv62& rv62 = addObject<Rv62>();
    plug(bootloaderOf("RV62"));
    EXPECT_FALSE(rv31.IsPresent());
    EXPECT_EQ(rv31.FirmwareVersion, -1);
    ASSERT_TRUE(rv62.IsPresent());
    EXPECT_EQ(rv62.FirmwareVersion, 0);
    EXPECT_EQ(rv62.FirmwareSupported, 0);
}

// Accepts only asks: the RV31 object takes no interface, sets no Hid and reads no version.
TEST_F(Attach, AcceptsAnswersWithoutCheckingOutOrChangingTheObject) {
    Rv62& rv62 = addObject<Rv62>();
    plug("RV62");
    plug(bootloaderOf("RV31"));
    Rv31 rv31(host); // asked only, never told of changes
    platform::HidDevice& bootloader = interfaceOf(host.hidController(), "sim/RV31-BOOT");
    platform::HidDevice& keyboard = interfaceOf(host.hidController(), "sim/RV62");
    ASSERT_FALSE(bootloader.isCheckedOut()) << "RV62 took the RV31's bootloader";

    EXPECT_TRUE(rv31.Accepts(bootloader));
    EXPECT_FALSE(rv31.Accepts(keyboard));
    EXPECT_EQ(rv31.FirmwareVersion, -1);
    EXPECT_FALSE(bootloader.isCheckedOut());
    EXPECT_EQ(rv31.Hid, nullptr);

    // An attached object keeps what it read at attach.
    EXPECT_FALSE(rv62.Accepts(bootloader));
    EXPECT_TRUE(rv62.Accepts(keyboard));
    // 0x0205 is the version the RV62 read when it attached, which the later Accepts calls leave
    // unchanged.
    EXPECT_EQ(rv62.FirmwareVersion, 0x0205);
}

TEST_F(Attach, ReportOfOneObjectsInterfaceIsNeverOfferedToAnother) {
    addObject<Rv31>();
    addObject<Rv53>();
    Rv62& object2 = addObject<Rv62>();
    Rv84& object3 = addObject<Rv84>();
    plug("RV62");
    sim::SimDevice& rv84 = plug("RV84");
    ASSERT_TRUE(object2.IsPresent());
    ASSERT_TRUE(object3.IsPresent());

    std::vector<uint8_t> report(64, 0);
    report[0] = 9;
    report[1] = 0x77;
    // Byte 0 is report id 9, so offered data starts at the 0x77 sent in byte 1.
    rv84.sendInput(report);
    const auto carries77 = [](const OfferedReport& offered) { return offered.data[0] == 0x77; };
    // The report arrives through the controller's signal, not during the call, so the test waits
    // for it.
    ASSERT_TRUE(waitFor([&] { return std::ranges::any_of(object3.offered, carries77); }));
    // The RV62 hears only its own keyboard (the answers to what it asked at attach).
    EXPECT_FALSE(std::ranges::any_of(object2.offered, carries77));
    EXPECT_EQ(std::ranges::find_if(object3.offered, carries77)->reportId, 9);
    EXPECT_EQ(object3.LastReplyCode, 0x77);
}

} // namespace
} // namespace kovrant::test
