// The hidraw backend, as users run it, against emulated devices on a umockdev bus.
#include "UmockdevHidBus.h"
#include "platform/hid/HidController.h"
#include "platform/hid/hidraw/HidrawBackend.h"
#include "sim/DescriptorWriter.h"
#include "sim/SimCatalog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <numeric>
#include <thread>

namespace kovrant::test {
namespace {

using platform::HidController;
using platform::HidDevice;
using sim::DescriptorWriter;

// Returns as soon as done() holds, even with a zero timeout, because the predicate is checked
// before the deadline. Otherwise it pumps the Qt event loop so that queued emissions from reader
// threads reach the slots here, and returns false once timeoutMs has passed.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Each pass handles pending events for at most 10 ms, then tests the predicate again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Two application collections on one node, told apart by report id, as a receiver that
// carries a mouse and a keyboard interface on one hidraw node would be.
class TwoCollectionDevice : public sim::SimDevice {
public:
    // The first byte of every report on this node is one of these ids. The controller must use it
    // to pick the collection.
    static constexpr uint8_t FirstId = 1;
    static constexpr uint8_t SecondId = 2;

    TwoCollectionDevice()
        : SimDevice({"Dual", 0x3938, 0x1300, 0x0100, "Vyr", "Dual Receiver"}) {}

    // First collection: vendor page 0xFF00, with a 7-byte input and a 7-byte output under id 1.
    // Second collection: page 0xFF01, with a 15-byte input under id 2. The second's input length
    // is read back as 16, which is 15 data bytes plus the id byte.
    std::vector<uint8_t> reportDescriptor() const override {
        using Report = DescriptorWriter::Report;
        DescriptorWriter d;
        d.usagePage(0xFF00).usage(0x01).collection(DescriptorWriter::Application);
        d.logicalRange(0, 255);
        d.byteReport(Report::Input, FirstId, 0x01, 7);
        d.byteReport(Report::Output, FirstId, 0x02, 7);
        d.endCollection();
        d.usagePage(0xFF01).usage(0x02).collection(DescriptorWriter::Application);
        d.logicalRange(0, 255);
        d.byteReport(Report::Input, SecondId, 0x01, 15);
        d.endCollection();
        return d.bytes();
    }

protected:
    int onGetFeature(std::span<uint8_t>) override { return -1; }
    int onSetFeature(std::span<const uint8_t>) override { return -1; }
    // Accepts every output report whole by reporting its full size as written. Feature requests
    // fail with -1.
    int onOutput(std::span<const uint8_t> report) override { return int(report.size()); }
};

// One deviceData emission, noting whether the slot ran on the application's main thread.
struct Received {
    HidDevice* device;
    quint8 reportId;
    QByteArray data;
    bool onUiThread;
};

class HidrawControllerTest : public ::testing::Test {
protected:
    HidrawControllerTest() {
        // These lambdas are connected without a context object, so each one runs on the thread
        // that emits. onUiThread therefore records where the controller emitted the signal, not
        // where a queue delivered it.
        QObject::connect(
            &controller, &HidController::deviceData,
            [this](HidDevice* device, quint8 id, const QByteArray& data) {
                received.push_back({device, id, data, QThread::currentThread() == qApp->thread()});
            });
        QObject::connect(&controller, &HidController::deviceArrival,
                         [this](HidDevice* device) { arrivals.push_back(device->path()); });
        QObject::connect(&controller, &HidController::deviceRemoval,
                         [this](HidDevice* device) { removals.push_back(device->path()); });
        QObject::connect(&controller, &HidController::deviceChange, [this] { ++changes; });
    }

    // Plugs the model's full emulator, protocol included, as opposed to plugGeneric.
    EmulatedHidraw& plugModel(const char* model) { return bus.plug(sim::createSimDevice(model)); }
    // The model's collection with the generic firmware, which reads every feature report
    // back and echoes every command: the transport's view, without the model's protocol.
    EmulatedHidraw& plugGeneric(const char* model) {
        return bus.plug(std::make_unique<sim::VendorHidEmulator>(*sim::findSimModel(model)));
    }

    // The callback chooses the device by path. The result is null when no listed device matches or
    // the check-out fails. Every non-null result is handed back with checkIn.
    HidDevice* checkOut(const QString& path) {
        return controller.checkOutByCallback(
            [&](HidDevice& device) { return device.path() == path; });
    }

    // Looks among the listed devices without checking one out. It is null when the path is not
    // listed.
    HidDevice* device(const QString& path) const {
        for (HidDevice* device : controller.devices())
            if (device->path() == path)
                return device;
        return nullptr;
    }

    // Uses >= so that extra reports still end the wait. The tests index received from 0, so only
    // the first count entries are checked.
    bool waitForReports(size_t count) {
        return spinUntil([&] { return received.size() >= count; });
    }

    // Declared before controller, so it is destroyed after it.
    UmockdevHidBus bus; // outlives the controller and its open nodes
    HidController controller{std::make_unique<platform::HidrawBackend>()};
    std::vector<Received> received;
    QStringList arrivals;
    QStringList removals;
    int changes = 0;
};

TEST_F(HidrawControllerTest, ListsIdentityAndCapsReadFromSysfs) {
    // Nodes are numbered in plug order: RV31 is looked up at /dev/hidraw0 and Zaro at
    // /dev/hidraw1.
    plugModel("RV31");
    plugModel("Zaro");
    controller.enumerate();

    ASSERT_EQ(controller.devices().size(), 2u);
    const HidDevice* mouse = device(QStringLiteral("/dev/hidraw0"));
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->vendorId(), 0x3938);
    EXPECT_EQ(mouse->productId(), 0x1179);
    EXPECT_EQ(mouse->versionNumber(), 0x0210);
    EXPECT_EQ(mouse->productName(), QStringLiteral("RV31 Gaming Mouse"));
    EXPECT_TRUE(mouse->isAccessible());
    const platform::HidCaps& caps = mouse->caps();
    EXPECT_EQ(caps.usagePage, 0xFF19);
    EXPECT_EQ(caps.usage, 0xFF19);
    EXPECT_EQ(caps.inputReportLength, 64);
    EXPECT_EQ(caps.outputReportLength, 64);
    EXPECT_EQ(caps.featureReportLength, 298);
    EXPECT_EQ(caps.inputReportIds, std::vector<uint8_t>{4});
    EXPECT_EQ(caps.outputReportIds, std::vector<uint8_t>{4});
    EXPECT_EQ(caps.featureReportIds, (std::vector<uint8_t>{6, 32, 63, 64, 65, 66, 67}));

    const HidDevice* monitor = device(QStringLiteral("/dev/hidraw1"));
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->vendorId(), 0x0CF2);
    EXPECT_EQ(monitor->productId(), 0x7750);
    EXPECT_EQ(monitor->caps().usagePage, 0xFF72);
    EXPECT_EQ(monitor->caps().usage, 0x00A1);
    EXPECT_EQ(monitor->caps().inputReportLength, 65);
    EXPECT_EQ(monitor->caps().inputReportIds, std::vector<uint8_t>{0});
}

// Without a USB parent there is no bcdDevice nor product attribute: the name comes from
// the HID device itself.
TEST_F(HidrawControllerTest, BluetoothNodeTakesItsNameFromTheHidDevice) {
    bus.plug(sim::createSimDevice("RV31"), HidTransport::Bluetooth);
    controller.enumerate();
    ASSERT_EQ(controller.devices().size(), 1u);
    const HidDevice* mouse = controller.devices().front();
    EXPECT_EQ(mouse->vendorId(), 0x3938);
    EXPECT_EQ(mouse->productId(), 0x1179);
    EXPECT_EQ(mouse->versionNumber(), 0);
    EXPECT_EQ(mouse->productName(), QStringLiteral("Vyr RV31 Gaming Mouse"));
    EXPECT_EQ(mouse->caps().featureReportLength, 298);
}

TEST_F(HidrawControllerTest, RoutesInputToTheCollectionOwningTheReportId) {
    // A single node whose descriptor holds two application collections is listed as two devices.
    // Their paths carry #0 and #1, in descriptor order.
    EmulatedHidraw& node = bus.plug(std::make_unique<TwoCollectionDevice>());
    controller.enumerate();
    ASSERT_EQ(controller.devices().size(), 2u);
    HidDevice* first = checkOut(QStringLiteral("/dev/hidraw0#0"));
    HidDevice* second = checkOut(QStringLiteral("/dev/hidraw0#1"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->caps().usagePage, 0xFF00);
    EXPECT_EQ(second->caps().usagePage, 0xFF01);
    EXPECT_EQ(second->caps().inputReportLength, 16);

    // The id-2 report is sent first, so receiving it first on the second collection shows routing
    // by id rather than by arrival. The id byte is removed from the data, leaving 3 bytes with a
    // zero inside.
    node.device().sendInput({TwoCollectionDevice::SecondId, 0xAA, 0, 0xBB});
    node.device().sendInput({TwoCollectionDevice::FirstId, 0x11});
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(received[0].device, second);
    EXPECT_EQ(received[0].reportId, TwoCollectionDevice::SecondId);
    EXPECT_EQ(received[0].data, QByteArray("\xAA\x00\xBB", 3));
    EXPECT_EQ(received[1].device, first);
    EXPECT_EQ(received[1].reportId, TwoCollectionDevice::FirstId);
    EXPECT_EQ(received[1].data, QByteArray("\x11", 1));
    controller.checkIn(first);
    controller.checkIn(second);
}

// Feature payloads full of zero bytes and every byte value must survive both directions.
TEST_F(HidrawControllerTest, FeatureReportsAreBinarySafe) {
    plugGeneric("RV31");
    controller.enumerate();
    HidDevice* mouse = checkOut(QStringLiteral("/dev/hidraw0"));
    ASSERT_NE(mouse, nullptr);

    // 259 bytes: the id at index 0 followed by 258 data bytes.
    constexpr uint8_t Id = 0x42; // 258 data bytes after the id
    std::vector<uint8_t> allValues(259, 0);
    // Indices 1 to 256 get the values 0 to 255, so indices 257 and 258 stay zero. Index 0 is set
    // to Id in the loop below.
    std::iota(allValues.begin() + 1, allValues.begin() + 257, uint8_t(0));
    std::vector<uint8_t> zerosAroundOne(259, 0);
    // A single non-zero byte sits in the middle, with zeros on both sides. A copy that stopped at
    // the first zero would lose it.
    zerosAroundOne[130] = 0x5A;
    std::vector<uint8_t> allFf(259, 0xFF);
    for (std::vector<uint8_t>* report : {&allValues, &zerosAroundOne, &allFf}) {
        (*report)[0] = Id;
        ASSERT_TRUE(mouse->setFeature(*report)) << mouse->lastError().toStdString();
        // Prefilled with 0xEE so that any byte getFeature fails to write shows up in the
        // comparison. Only the id byte is set, because it selects the report to read.
        std::vector<uint8_t> back(report->size(), 0xEE);
        back[0] = Id;
        ASSERT_TRUE(mouse->getFeature(back)) << mouse->lastError().toStdString();
        EXPECT_EQ(back, *report);
    }
    // 0x7F is not among the model's feature ids (6, 32, 63, 64, 65, 66, 67), so the read is
    // expected to fail.
    std::vector<uint8_t> undeclared{0x7F, 1, 2};
    EXPECT_FALSE(mouse->getFeature(undeclared));
    controller.checkIn(mouse);
}

// Each output report is answered by an input report echoing its command byte; every byte
// value goes out and comes back, in order, on the UI thread, zero padding included.
TEST_F(HidrawControllerTest, OutputReportsAreAnsweredInOrderOnTheUiThread) {
    plugGeneric("RV31");
    controller.enumerate();
    HidDevice* mouse = checkOut(QStringLiteral("/dev/hidraw0"));
    ASSERT_NE(mouse, nullptr);

    for (int command = 0; command < 256; ++command) {
        std::vector<uint8_t> report(64, 0);
        // Report id 4 is the only output id the model declares. writeOutput returns the full 64
        // bytes, id included.
        report[0] = 4;
        report[1] = uint8_t(command);
        ASSERT_EQ(mouse->writeOutput(report), 64) << mouse->lastError().toStdString();
    }
    ASSERT_TRUE(waitForReports(256));
    for (int command = 0; command < 256; ++command) {
        const Received& r = received[command];
        ASSERT_EQ(r.device, mouse);
        EXPECT_EQ(r.reportId, 4);
        // 63 is the 64-byte report minus its id byte.
        ASSERT_EQ(r.data.size(), 63);
        EXPECT_EQ(uint8_t(r.data[0]), command);
        // The 62 padding bytes are zero. For command 0 the command byte is zero as well, giving
        // 63.
        EXPECT_EQ(r.data.count('\0'), command == 0 ? 63 : 62);
        EXPECT_TRUE(r.onUiThread);
    }
    controller.checkIn(mouse);
}

TEST_F(HidrawControllerTest, InputSentFromAnotherThreadArrivesInOrder) {
    EmulatedHidraw& node = plugModel("RV31");
    controller.enumerate();
    HidDevice* mouse = checkOut(QStringLiteral("/dev/hidraw0"));
    ASSERT_NE(mouse, nullptr);

    constexpr int Count = 500;
    std::thread firmware([&] {
        // Each report carries i as a low byte and a high byte, so inputs 256 to 499 do not repeat
        // the payloads of 0 to 243.
        for (int i = 0; i < Count; ++i)
            node.device().sendInput({4, uint8_t(i & 0xFF), uint8_t(i >> 8)});
    });
    // Joined before waiting: all 500 reports have already been sent from another thread when the
    // UI starts pumping. The order check then covers the path from the reader to the UI.
    firmware.join();
    ASSERT_TRUE(waitForReports(Count));
    for (int i = 0; i < Count; ++i) {
        const char expected[] = {char(i & 0xFF), char(i >> 8)};
        ASSERT_EQ(received[i].data, QByteArray(expected, 2)) << i;
        EXPECT_TRUE(received[i].onUiThread);
    }
    controller.checkIn(mouse);
}

// The reader waits in poll() when the cable is pulled: the node hangs up, the removal
// reaches the UI through udev, the reader thread ends, and a replug is a new device.
TEST_F(HidrawControllerTest, UnplugWhileReadingEndsTheReaderAndReplugIsANewDevice) {
    EmulatedHidraw& node = plugModel("RV31");
    controller.enumerate();
    // The HID sysfs path is kept so the replug can be shown to create a different instance.
    const QString firstInstance = QString::fromStdString(node.hidSysPath());
    HidDevice* mouse = checkOut(QStringLiteral("/dev/hidraw0"));
    ASSERT_NE(mouse, nullptr);
    // Changes since enumerate are discarded, so the wait below sees only the change caused by the
    // unplug.
    changes = 0;

    node.unplug();
    ASSERT_TRUE(spinUntil([&] { return !removals.isEmpty() && changes > 0; }));
    EXPECT_EQ(removals, QStringList{QStringLiteral("/dev/hidraw0")});
    EXPECT_FALSE(mouse->isPluggedIn());
    EXPECT_TRUE(controller.devices().empty());
    std::vector<uint8_t> command(64, 0);
    command[0] = 4;
    // A write to the removed device fails with -1 instead of blocking or succeeding.
    EXPECT_EQ(mouse->writeOutput(command), -1);
    // A device that is no longer listed is still handed back.
    controller.checkIn(mouse);

    // Cleared so the wait sees only the replug's arrival.
    arrivals.clear();
    node.plug();
    ASSERT_TRUE(spinUntil([&] { return !arrivals.isEmpty(); }));
    EXPECT_NE(QString::fromStdString(node.hidSysPath()), firstInstance);
    mouse = checkOut(QStringLiteral("/dev/hidraw0"));
    ASSERT_NE(mouse, nullptr);
    command[1] = 0x21;
    ASSERT_EQ(mouse->writeOutput(command), 64);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(uint8_t(received[0].data[0]), 0x21);
    controller.checkIn(mouse);
}

// With no uevent at all, the removal can only come from the reader: its read fails when the
// node hangs up, it ends, and its failure makes the controller look again.
TEST_F(HidrawControllerTest, ReaderNoticesAVanishedNodeWithoutUdev) {
    EmulatedHidraw& node = plugModel("RV31");
    controller.enumerate();
    HidDevice* mouse = checkOut(QStringLiteral("/dev/hidraw0"));
    ASSERT_NE(mouse, nullptr);
    // No uevents are sent and nothing runs between events and sysfs. Only the reader's failed read
    // can reveal the removal.
    node.unplug({.sendUevents = false, .betweenUeventAndSysfs = {}});
    ASSERT_TRUE(spinUntil([&] { return !removals.isEmpty(); }));
    EXPECT_FALSE(mouse->isPluggedIn());
    controller.checkIn(mouse);
}

// udev may deliver the remove event while sysfs still lists the node; the event decides.
TEST_F(HidrawControllerTest, RemovalIsReportedBeforeSysfsCatchesUp) {
    EmulatedHidraw& mouseNode = plugModel("RV31");
    plugModel("RV53");
    controller.enumerate();
    bool removedEarly = false;
    // The callback runs after the remove event but while sysfs still lists the node. Pumping the
    // event loop here lets the controller handle the event at that moment. removedEarly is true
    // only if the removal was reported from the event alone.
    mouseNode.unplug({.sendUevents = true, .betweenUeventAndSysfs = [&] {
                          removedEarly = spinUntil([&] { return !removals.isEmpty(); }, 2000);
                      }});
    EXPECT_TRUE(removedEarly);
    EXPECT_EQ(removals, QStringList{QStringLiteral("/dev/hidraw0")});
    ASSERT_EQ(controller.devices().size(), 1u);
    // The device left over is RV53 (product 0x1161), so only the unplugged mouse was dropped.
    EXPECT_EQ(controller.devices().front()->productId(), 0x1161);
}

// access() answers for the real user id; root passes every check, so the test takes the
// real id of an unprivileged user for a while (the effective id stays root).
class ScopedRealUser {
public:
    // Only the real id changes; uid_t(-1) leaves the effective and saved ids as they are. active_
    // stays false when the call fails.
    explicit ScopedRealUser(uid_t uid) { active_ = ::setresuid(uid, uid_t(-1), uid_t(-1)) == 0; }
    ~ScopedRealUser() {
        // Restores real id 0. The result is not checked.
        if (active_) [[maybe_unused]]
            const int r = ::setresuid(0, uid_t(-1), uid_t(-1));
    }
    bool active() const { return active_; }

private:
    bool active_ = false;
};

TEST_F(HidrawControllerTest, NodeWithoutPermissionIsListedAndOpeningItGivesTheHint) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to take another real user id";
    EmulatedHidraw& open = plugModel("RV31");
    EmulatedHidraw& locked = plugModel("RV53");
    // Lets the unprivileged real user pass through the bus root to reach the nodes. Only the node
    // modes then decide access.
    ASSERT_EQ(::chmod(bus.rootDir().c_str(), 0755), 0);
    open.setNodeMode(0666);
    locked.setNodeMode(0000);
    ScopedRealUser nobody(65534);
    ASSERT_TRUE(nobody.active());

    // Enumeration runs under the new real id, so isAccessible reflects that user's access to each
    // node.
    controller.enumerate();
    HidDevice* lockedDevice = device(QStringLiteral("/dev/hidraw1"));
    ASSERT_NE(lockedDevice, nullptr);
    EXPECT_FALSE(lockedDevice->isAccessible());
    // Caps are known for the locked node too, so they do not come from opening it.
    EXPECT_EQ(lockedDevice->caps().usagePage, 0xFF32);
    ASSERT_NE(device(QStringLiteral("/dev/hidraw0")), nullptr);
    EXPECT_TRUE(device(QStringLiteral("/dev/hidraw0"))->isAccessible());

    // The failed check-out returns null and leaves the backend's access hint in the device's
    // lastError.
    EXPECT_EQ(checkOut(QStringLiteral("/dev/hidraw1")), nullptr);
    EXPECT_TRUE(lockedDevice->lastError().contains(controller.backend().accessHint()))
        << lockedDevice->lastError().toStdString();
    HidDevice* mouse = checkOut(QStringLiteral("/dev/hidraw0"));
    EXPECT_NE(mouse, nullptr);
    controller.checkIn(mouse);
}

} // namespace
} // namespace kovrant::test
