// The device manager over the simulated bus: which device is current, and what the
// window and the tray do as devices come and go.
#include "app/DeviceManager.h"

#include "app/ShellView.h"
#include "app/lightsync/LightSyncStore.h"
#include "device/DeviceIdentities.h"
#include "device/TClassDevice.h"
#include "device/TransferClock.h"
#include "firmware/FirmwareUpdateHook.h"
#include "platform/hid/HidController.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "sim/SimCatalog.h"
#include "sim/VendorHidEmulator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kovrant {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The window and tray as the manager sees them: a visible window is in the foreground.
class FakeShell : public ShellView {
public:
    // Foreground simply follows visibility, so a shown window always counts as in front.
    bool isWindowVisible() const override { return visible; }
    bool isWindowForeground() const override { return visible; }
    void showWindow() override {
        visible = true;
        ++shown;
    }
    void hideWindow() override { visible = false; }
    void closeToTray() override {
        visible = false;
        ++closedToTray;
    }
    // Turning the tray off also hides the window, as the single-device removal test expects.
    void setTrayState(bool on) override {
        trayOn = on;
        if (!on)
            visible = false;
    }
    bool trayConfigEnabled() const override { return trayOn; }
    void enterBusy() override {}
    void leaveBusy() override {}
    void rebuildPageArea() override {}
    void refreshProfileLabels() override {}
    void refreshDeviceCaption() override {}
    void showDevicePage(int) override {}
    void resetPointerState() override {}
    void showOsNotSupported(int) override {}
    void showPlainMessage(const QString&) override {}
    void devicesChanged(int) override { ++changes; }
    void setShellHook(bool on) override { shellHook = on; }

    bool visible = false;
    bool trayOn = false;
    bool shellHook = false;
    int shown = 0;
    int closedToTray = 0;
    int changes = 0;
};

// One input report as the updater received it, with the data copied so it outlives the call.
struct SeenReport {
    const platform::HidDevice* hid;
    uint8_t reportId;
    std::vector<uint8_t> data;
};

// Records every report the manager passes on, so the tests can see which ones no device object
// kept.
class RecordingUpdater : public FirmwareUpdateHook {
public:
    void handleInputReport(const platform::HidDevice* hid, uint8_t reportId,
                           std::span<const uint8_t> data) override {
        seen.push_back({hid, reportId, {data.begin(), data.end()}});
    }
    std::vector<SeenReport> seen;
};

// Table indices of the models used here.
constexpr int Rv31 = 0;
// Positions in the model table, which the demo test lists in full; RV97 is index 6 and the monitor
// index 7.
constexpr int Rv53 = 1;
constexpr int Rv97 = 6;

class DeviceManagerTest : public ::testing::Test {
protected:
    // Members are built in declaration order: configDir exists before lightSync and manager take
    // paths inside it. The controller takes ownership of the backend while the raw pointer stays
    // usable for plugging devices.
    DeviceManagerTest()
        : backend(new platform::SimulatedHidBackend)
        , controller(std::unique_ptr<platform::SimulatedHidBackend>(backend))
        , lightSync(configDir.filePath(QStringLiteral("lightSyncData.bin")))
        , manager(controller, clock, shell, updater, lightSync, configDir.path() + u'/') {}

    // Start-up: objects created, then the first device change ends it.
    void start(bool demo = false, bool hide = false) {
        // The modes must be set before CreateDeviceObjects and the first device change, which read
        // them.
        manager.DemoMode = demo;
        manager.ShowOnFirstDevice = !hide;
        ASSERT_TRUE(manager.CreateDeviceObjects());
        // Ready is set before the first change; EventsBeforeReadyAreDropped shows that changes
        // arriving earlier are ignored.
        manager.Ready = true;
        manager.HidCtrlDeviceChange(true);
    }

    // Plugs (or unplugs) a model and waits until its object has seen it.
    void plug(const char* model, int index) {
        // The first plug of a model creates its simulated device; later calls replug the same one.
        if (!backend->device(QString::fromLatin1(model)))
            backend->addDevice(sim::createSimDevice(model));
        else
            backend->plug(QString::fromLatin1(model));
        // qWaitFor runs the event loop, so the bus events reach the manager; after 5 seconds the
        // test fails.
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager.device(index)->IsPresent(); }, 5000));
    }
    void unplug(const char* model, int index) {
        backend->unplug(QString::fromLatin1(model));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.device(index)->IsPresent(); }, 5000));
    }

    QTemporaryDir configDir;
    platform::SimulatedHidBackend* backend;
    platform::HidController controller;
    SteadyClock clock;
    FakeShell shell;
    RecordingUpdater updater;
    LightSyncStore lightSync;
    DeviceManager manager;
};

// Demo mode creates a virtual object for every model without any hardware: 8 objects, none
// present. The window is shown once and ShowOnFirstDevice is cleared afterwards.
TEST_F(DeviceManagerTest, DemoListsEveryModelInTableOrderAndShowsTheWindow) {
    start(true);
    ASSERT_EQ(manager.deviceCount(), 8);
    std::vector<const char*> listed;
    for (int i = 0; i < manager.deviceCount(); ++i) {
        const TClassDevice& device = *manager.device(i);
        EXPECT_TRUE(device.IsVirtual());
        EXPECT_FALSE(device.IsPresent());
        if (device.IsListed(true))
            listed.push_back(
                findIdentity(uint16_t(device.VendorId), uint16_t(device.ProductId))->model);
    }
    EXPECT_THAT(listed, ElementsAre(std::string_view("RV31"), std::string_view("RV53"),
                                    std::string_view("RV62"), std::string_view("RV84"),
                                    std::string_view("RV84-1"), std::string_view("RV84-2"),
                                    std::string_view("RV97"), std::string_view("Zaro Monitor")));
    EXPECT_EQ(shell.shown, 1);
    EXPECT_TRUE(shell.visible);
    EXPECT_TRUE(shell.trayOn);
    EXPECT_EQ(manager.CurrentDevice, 0);
    EXPECT_FALSE(manager.ShowOnFirstDevice);
}

TEST_F(DeviceManagerTest, DemoWithHideStaysInTheTray) {
    start(true, true);
    EXPECT_EQ(shell.shown, 0);
    EXPECT_FALSE(shell.visible);
    EXPECT_TRUE(shell.trayOn);
}

// The first device becomes current even while the window stays hidden; a later arrival changes
// neither the current device nor the window.
TEST_F(DeviceManagerTest, SecondDeviceWhileHiddenNeitherShowsTheWindowNorBecomesCurrent) {
    start(false, true);
    plug("RV97", Rv97);
    EXPECT_EQ(manager.CurrentDevice, Rv97);
    plug("RV31", Rv31);
    EXPECT_EQ(manager.CurrentDevice, Rv97);
    EXPECT_EQ(shell.shown, 0);
    EXPECT_FALSE(shell.visible);
}

// The first listed device shows the window and turns the shell hook on.
TEST_F(DeviceManagerTest, FirstArrivalShowsTheWindowAndMakesTheNewcomerCurrent) {
    start();
    EXPECT_EQ(shell.shown, 0) << "nothing is listed yet";
    plug("RV53", Rv53);
    EXPECT_EQ(manager.CurrentDevice, Rv53);
    EXPECT_EQ(shell.shown, 1);
    EXPECT_TRUE(shell.shellHook);
}

// The model that is current, its table index, and the index expected to be current once it is
// unplugged.
struct RemovalCase {
    const char* current;
    int currentIndex;
    int next;
};

// Names the case by its model in gtest's failure output, in place of the struct's raw bytes.
void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.current;
}

class CurrentDeviceRemoved : public DeviceManagerTest,
                             public ::testing::WithParamInterface<RemovalCase> {};

// RV31, RV53 and RV97 are plugged, the current one first; it is then unplugged.
TEST_P(CurrentDeviceRemoved, NextListedDeviceInTableOrderBecomesCurrent) {
    const RemovalCase& c = GetParam();
    start();
    plug(c.current, c.currentIndex);
    for (const auto& [model, index] :
         {std::pair{"RV31", Rv31}, std::pair{"RV53", Rv53}, std::pair{"RV97", Rv97}})
        if (index != c.currentIndex)
            plug(model, index);
    ASSERT_EQ(manager.CurrentDevice, c.currentIndex);
    const int closedBefore = shell.closedToTray;

    unplug(c.current, c.currentIndex);
    EXPECT_EQ(manager.CurrentDevice, c.next);
    EXPECT_TRUE(shell.trayOn);
    EXPECT_TRUE(shell.visible);
    EXPECT_EQ(shell.closedToTray, closedBefore);
}

// The last argument names each instance after its model, e.g.
// Cases/CurrentDeviceRemoved.NextListedDeviceInTableOrderBecomesCurrent/RV97.
INSTANTIATE_TEST_SUITE_P(Cases, CurrentDeviceRemoved,
                         ::testing::Values(RemovalCase{"RV53", Rv53, Rv97},
                                           // wraps past the monitor to the start
                                           RemovalCase{"RV97", Rv97, Rv31},
                                           RemovalCase{"RV31", Rv31, Rv53}),
                         [](const auto& p) { return std::string(p.param.current); });

// With nothing left, the window closes to the tray exactly once, and both the tray and the shell
// hook are turned off.
TEST_F(DeviceManagerTest, RemovingTheOnlyDeviceClosesToTheTrayAndTurnsItOff) {
    start();
    plug("RV31", Rv31);
    ASSERT_TRUE(shell.visible);
    const int closedBefore = shell.closedToTray;
    unplug("RV31", Rv31);
    EXPECT_EQ(shell.closedToTray, closedBefore + 1);
    EXPECT_FALSE(shell.visible);
    EXPECT_FALSE(shell.trayOn);
    EXPECT_FALSE(shell.shellHook);
}

TEST_F(DeviceManagerTest, ReportNoObjectTakesStillReachesTheFirmwareUpdater) {
    start();
    // A copy of RV31 under another vendor id matches no model, so no device object takes it;
    // isCheckedOut confirms below that it stays unowned.
    sim::SimModel foreign = *sim::findSimModel("RV31");
    foreign.identity.model = "Foreign";
    foreign.identity.vendorId = 0x1234;
    backend->addDevice(std::make_unique<sim::VendorHidEmulator>(foreign));
    plug("RV31", Rv31);
    platform::HidDevice* unowned = nullptr;
    for (platform::HidDevice* hid : controller.devices())
        if (hid->vendorId() == 0x1234)
            unowned = hid;
    ASSERT_NE(unowned, nullptr);
    ASSERT_FALSE(unowned->isCheckedOut());

    // Whatever the mouse said while it was read at attach is not the point here.
    updater.seen.clear();
    const uint8_t data[3] = {1, 2, 3};
    // The report reaches the updater unchanged: same device, same report id, same bytes.
    manager.HidCtrlDeviceData(unowned, 4, data);
    ASSERT_EQ(updater.seen.size(), 1u);
    EXPECT_EQ(updater.seen[0].hid, unowned);
    EXPECT_EQ(updater.seen[0].reportId, 4);
    EXPECT_THAT(updater.seen[0].data, ElementsAre(1, 2, 3));

    // A report of an attached device that its class does not take goes the same way.
    std::vector<uint8_t> report(64, 0);
    // Byte 0 is the report id. The updater's data starts with 0x42, so the id byte is not part of
    // the data passed on.
    report[0] = 4;
    report[1] = 0x42;
    backend->device(QStringLiteral("RV31"))->sendInput(report);
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater.seen.size() == 2; }, 5000));
    EXPECT_EQ(updater.seen[1].hid, manager.device(Rv31)->Hid);
    EXPECT_EQ(updater.seen[1].data.at(0), 0x42);
}

// Without start(), Ready stays false: the device appears on the controller, but the manager
// neither attaches it nor tells the shell.
TEST_F(DeviceManagerTest, EventsBeforeReadyAreDropped) {
    ASSERT_TRUE(manager.CreateDeviceObjects());
    backend->addDevice(sim::createSimDevice("RV31"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.devices().empty(); }, 5000));
    // Allows any queued events to be delivered before checking that nothing happened.
    QTest::qWait(50);
    const TClassDevice& rv31 = *manager.device(Rv31);
    EXPECT_FALSE(rv31.IsPresent());
    EXPECT_EQ(rv31.AttachCount, 0);
    EXPECT_EQ(shell.changes, 0);
    EXPECT_FALSE(shell.trayOn);

    const uint8_t data[1] = {1};
    // Data reports are dropped before Ready too, so even the updater sees nothing.
    manager.HidCtrlDeviceData(controller.devices().front(), 4, data);
    EXPECT_THAT(updater.seen, IsEmpty());
}

} // namespace
} // namespace kovrant

// InitGoogleTest removes the flags it recognises from argv first. The QCoreApplication then
// provides the event loop that qWaitFor and the simulated bus need.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
