// Device objects on the hidraw backend, against emulated devices on a umockdev bus:
// attach and firmware check through the device manager, and the report transport with
// its waits on real nodes, real uevents and the real clock.

// clang-format off
// GLib's headers name a member "signals", which Qt defines as a keyword: GLib goes first.
#include "tests/platform/hidraw/UmockdevHidBus.h"
// clang-format on

#include "ManagerRig.h"
#include "Rv31Emulator.h"
#include "Rv31ReplyingDevice.h"
#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "platform/hid/HidController.h"
#include "platform/hid/hidraw/HidrawBackend.h"
#include "sim/SimCatalog.h"
#include "tests/device/PlainRv31.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kovrant::test {
namespace {

using platform::HidController;

constexpr int Rv31ProductId = 0x1179;
constexpr uint8_t Rv31ReportId = 4;
constexpr uint8_t Rv62ReportId = 9;
constexpr uint16_t SupportedVersion = 0x0205;
constexpr uint16_t UnsupportedVersion = 0x0300;
constexpr uint8_t TickReportId = 63;

std::vector<sim::SimTransfer> transfersOf(EmulatedHidraw& node, sim::SimTransferKind kind) {
    std::vector<sim::SimTransfer> matching;
    for (sim::SimTransfer& transfer : node.device().transfers())
        if (transfer.kind == kind)
            matching.push_back(std::move(transfer));
    return matching;
}

// An input report of the vendor collection: the id and 63 data bytes.
std::vector<uint8_t> inputReport(uint8_t reportId, uint8_t code) {
    std::vector<uint8_t> report(1 + Rv31ReplyingDevice::ReplyDataBytes, 0);
    report[0] = reportId;
    report[1] = code;
    return report;
}

class DeviceObjectsOnHidraw : public ::testing::Test {
protected:
    // The emulator keeps every request that reaches it from the plug-in on.
    EmulatedHidraw& plugRv31(uint16_t versionNumber) {
        EmulatedHidraw& node = bus.plug(makeRv31Emulator(versionNumber));
        node.device().recordTransfers();
        return node;
    }

    UmockdevHidBus bus; // outlives the controller and its open nodes
    HidController controller{std::make_unique<platform::HidrawBackend>()};
    ManagerRig rig{controller};
};

TEST_F(DeviceObjectsOnHidraw, SupportedFirmwareAttachesLoadedListedAndTicked) {
    EmulatedHidraw& node = plugRv31(SupportedVersion);
    rig.start();

    TClassDevice* rv31 = rig.tableObject(Rv31ProductId);
    ASSERT_TRUE(rv31 && rv31->IsPresent());
    EXPECT_EQ(rv31->FirmwareVersion, SupportedVersion);
    EXPECT_EQ(rv31->FirmwareSupported, 1);
    EXPECT_EQ(rv31->DataLoaded, 1);
    EXPECT_EQ(rv31->AttachCount, 1);
    EXPECT_EQ(rv31->ProductName, QStringLiteral("RV31 Gaming Mouse"));
    EXPECT_TRUE(rv31->IsListed(true));
    // A tick after attach went through the node to the firmware: its id and 4 bytes.
    const auto written = transfersOf(node, sim::SimTransferKind::SetFeature);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.front().bytes.size(), 5u);
    EXPECT_EQ(written.front().bytes.front(), TickReportId);
}

TEST_F(DeviceObjectsOnHidraw, UnsupportedFirmwareAttachesButNoTransferReachesTheDevice) {
    EmulatedHidraw& node = plugRv31(UnsupportedVersion);
    rig.start();

    TClassDevice* rv31 = rig.tableObject(Rv31ProductId);
    ASSERT_TRUE(rv31 && rv31->IsPresent());
    EXPECT_EQ(rv31->FirmwareVersion, UnsupportedVersion);
    EXPECT_EQ(rv31->FirmwareSupported, 0);
    EXPECT_TRUE(rv31->IsListed(true)); // listed, to be offered the firmware update

    uint8_t rate = 0;
    const std::array<uint8_t, 59> settings{};
    EXPECT_FALSE(rv31->SendCommand(1, 0, nullptr, 0));
    EXPECT_FALSE(rv31->GetFeatureReport(0x40, &rate, 1));
    EXPECT_FALSE(rv31->SetFeatureReport(0x20, settings.data(), settings.size()));
    EXPECT_FALSE(rv31->SendTick());
    EXPECT_TRUE(node.device().transfers().empty());
}

// The manager follows the cable from the uevents alone.
TEST_F(DeviceObjectsOnHidraw, ManagerDetachesOnUnplugAndAttachesAgainOnReplug) {
    EmulatedHidraw& node = plugRv31(SupportedVersion);
    rig.start();
    TClassDevice* rv31 = rig.tableObject(Rv31ProductId);
    ASSERT_TRUE(rv31 && rv31->IsPresent());

    node.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rv31->IsPresent(); }, 5000));
    EXPECT_FALSE(rv31->IsListed(false));
    EXPECT_EQ(rv31->DataLoaded, 0);

    node.plug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rv31->IsPresent(); }, 5000));
    EXPECT_EQ(rv31->AttachCount, 2);
    EXPECT_TRUE(rv31->IsListed(true));
}

// The one case on this backend that runs on the real clock from write to answer.
TEST_F(DeviceObjectsOnHidraw, CommandRoundTripThroughTheNode) {
    EmulatedHidraw& node = plugRv31(SupportedVersion);
    controller.enumerate();
    Rv31ReplyingDevice rv31(rig.manager);
    rig.routeInputTo({&rv31});
    ASSERT_EQ(rv31.CheckConnection(), 1);

    const std::array<uint8_t, 3> payload{0xA1, 0x00, 0xC3};
    EXPECT_TRUE(rv31.SendCommand(0x21, 0x0102, payload.data(), payload.size()));
    EXPECT_EQ(rv31.LastReplyCode, 0x21);
    EXPECT_EQ(rv31.Busy, 0);

    std::vector<uint8_t> written(64, 0);
    const std::array<uint8_t, 8> head{Rv31ReportId, 0x21, 0x02, 0x01, 3, 0xA1, 0x00, 0xC3};
    std::copy(head.begin(), head.end(), written.begin());
    const auto commands = transfersOf(node, sim::SimTransferKind::Output);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands.front().bytes, written);
}

// With its uevents lost, only the node's hang-up tells of the unplug.
class UnplugDuringCommandWait : public DeviceObjectsOnHidraw,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(UnplugDuringCommandWait, EndsItAndDetachesOnce) {
    EmulatedHidraw& node = plugRv31(SupportedVersion);
    sim::SimFaults silent;
    silent.commandsUnanswered = true;
    node.device().setFaults(silent);
    controller.enumerate();
    PlainRv31 rv31(rig.manager);
    ASSERT_EQ(rv31.CheckConnection(), 1);

    HidrawUnplug how;
    how.sendUevents = GetParam();
    QTimer::singleShot(50, [&] { node.unplug(how); });
    const uint32_t start = rig.clock.tickMs();
    EXPECT_FALSE(rv31.SendCommand(1, 0, nullptr, 0));
    EXPECT_FALSE(node.isPluggedIn());
    EXPECT_LT(rig.clock.tickMs() - start, TClassDevice::CommandTimeoutMs);
    EXPECT_EQ(rv31.Busy, 0);

    EXPECT_EQ(rv31.CheckConnection(), -1);
    EXPECT_EQ(rv31.CheckConnection(), 0);
    EXPECT_EQ(rv31.Hid, nullptr);

    node.plug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rv31.CheckConnection() == 1; }, 5000));
    EXPECT_EQ(rv31.AttachCount, 2);
    EXPECT_TRUE(rv31.IsPresent());
}

INSTANTIATE_TEST_SUITE_P(Uevents, UnplugDuringCommandWait, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& sent) {
                             return sent.param ? "Sent" : "Lost";
                         });

TEST_F(DeviceObjectsOnHidraw, KeyboardInputIsNeverOfferedToTheMouse) {
    EmulatedHidraw& mouseNode = plugRv31(SupportedVersion);
    EmulatedHidraw& keyboardNode = bus.plug(sim::createSimDevice("RV62"));
    controller.enumerate();
    Rv31ReplyingDevice rv31(rig.manager);
    TClassDevice20QPL rv62(rig.manager);
    rig.routeInputTo({&rv31, &rv62});
    ASSERT_EQ(rv31.CheckConnection(), 1);
    ASSERT_EQ(rv62.CheckConnection(), 1);
    std::vector<uint8_t> delivered;
    QObject::connect(
        &controller, &HidController::deviceData,
        [&](platform::HidDevice*, quint8 id, const QByteArray&) { delivered.push_back(id); });

    keyboardNode.device().sendInput(inputReport(Rv62ReportId, 0x72));
    mouseNode.device().sendInput(inputReport(Rv31ReportId, 0x01));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, 5000));
    EXPECT_EQ(rv31.offered, std::vector<uint8_t>{Rv31ReportId});
}

} // namespace
} // namespace kovrant::test
