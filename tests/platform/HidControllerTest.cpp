/*
 * Exercises HidController on top of a SimulatedHidBackend: simulated nodes are added, unplugged
 * and replugged through the backend, and the controller's signals are checked for order, count and
 * thread. The fixture hands the backend to the controller, keeps a raw pointer to it, and records
 * every deviceChange, deviceArrival, deviceRemoval and deviceData emission into counters and
 * vectors that tests poll with waitFor. Backend changes surface only once the Qt event loop runs,
 * so tests spin it before asserting. Interfaces are borrowed with checkOutByCallback and handed
 * back with checkIn, and each test returns every interface it borrowed.
 */
#include "platform/hid/HidController.h"

#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "sim/SimCatalog.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kovrant::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Upper bound for every wait in this file; QTest::qWaitFor keeps processing events until the
// condition holds or this many milliseconds pass, and returns false on timeout so callers can
// assert on it.
constexpr int WaitMs = 5000;

bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, WaitMs);
}

// Dereferences the find_if result without a check, so callers must pass a name the sim catalog
// holds, as the EchoOrderTest parameters do.
const sim::SimModel& simModel(const char* model) {
    const auto& models = sim::simModels();
    return *std::find_if(models.begin(), models.end(),
                         [&](const auto& s) { return s.identity.model == model; });
}

// One node carrying two application collections: report 1 belongs to the first,
// report 2 to the second.
class TwoCollectionDevice : public sim::SimDevice {
public:
    // The model string "Duo" is the node name that unplug takes and the base of the interface
    // paths "sim/Duo#0" and "sim/Duo#1", one per collection in descriptor order.
    TwoCollectionDevice()
        : SimDevice({"Duo", 0x3938, 0x0D00, 0x0100, "Vyr", "Two collections"}) {}

    // The controller gives each application collection its own interface, so this descriptor
    // yields two HidDevice entries, which the routing tests count on.
    std::vector<uint8_t> reportDescriptor() const override {
        return {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95,
                0x02, 0x09, 0x01, 0x81, 0x02, 0xC0, 0x06, 0x00, 0xFF, 0x09, 0x02, 0xA1,
                0x01, 0x85, 0x02, 0x75, 0x08, 0x95, 0x02, 0x09, 0x01, 0x81, 0x02, 0xC0};
    }

protected:
    // All three handlers return -1 unconditionally; the tests using this device drive it only
    // through sendInput, so no feature or output request is expected to succeed.
    int onGetFeature(std::span<uint8_t>) override { return -1; }
    int onSetFeature(std::span<const uint8_t>) override { return -1; }
    int onOutput(std::span<const uint8_t>) override { return -1; }
};

// One captured deviceData emission; data holds only the payload after the report id, because the
// controller passes the id separately.
struct Delivery {
    HidDevice* device;
    quint8 reportId;
    QByteArray data;
};

class HidControllerTest : public ::testing::Test {
protected:
    // The raw backend pointer is taken before ownership moves into the controller and stays valid
    // while controller lives. Each connection uses the controller as its context object, and each
    // handler calls noteThread first so an emission off the UI thread is caught.
    HidControllerTest() {
        auto owned = std::make_unique<SimulatedHidBackend>();
        backend = owned.get();
        controller = std::make_unique<HidController>(std::move(owned));
        HidController* c = controller.get();
        QObject::connect(c, &HidController::deviceChange, c, [this] {
            noteThread();
            ++changes;
        });
        QObject::connect(c, &HidController::deviceArrival, c, [this](HidDevice* device) {
            noteThread();
            arrived.push_back(device);
        });
        QObject::connect(c, &HidController::deviceRemoval, c, [this](HidDevice* device) {
            noteThread();
            removed.push_back(device);
        });
        QObject::connect(c, &HidController::deviceData, c,
                         [this](HidDevice* device, quint8 id, const QByteArray& data) {
                             noteThread();
                             delivered.push_back({device, id, data});
                         });
    }

    // Runs after each test body, so a single off-thread emission anywhere in the test fails that
    // test here.
    ~HidControllerTest() override {
        EXPECT_FALSE(signalledOffUiThread) << "a controller signal left the UI thread";
    }

    // Compares against the QCoreApplication's thread; the flag is OR-ed so once set it stays set
    // for the rest of the test.
    void noteThread() {
        signalledOffUiThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    }

    // Snapshots the change count, adds the device, then spins the event loop until at least one
    // deviceChange arrives, so the new interfaces are listed and can be checked out. The returned
    // reference points into the backend, which owns the device, and lets tests push input
    // directly.
    sim::SimDevice& plugIn(std::unique_ptr<sim::SimDevice> device) {
        const int before = changes;
        sim::SimDevice& added = backend->addDevice(std::move(device));
        EXPECT_TRUE(waitFor([&] { return changes > before; }));
        return added;
    }
    // Builds the device from the sim catalog by model name; "RV31" then shows up under the path
    // "sim/RV31".
    sim::SimDevice& plugIn(const char* model) { return plugIn(sim::createSimDevice(model)); }

    // Borrows the first available interface whose path matches; yields nullptr when none is free,
    // including when that path is already lent.
    HidDevice* checkOut(const QString& path) {
        return controller->checkOutByCallback([&](HidDevice& d) { return d.path() == path; });
    }

    // Non-owning; the controller owns the backend.
    SimulatedHidBackend* backend = nullptr;
    std::unique_ptr<HidController> controller;
    // Number of deviceChange emissions; plugIn and the tests wait on it to grow.
    int changes = 0;
    bool signalledOffUiThread = false;
    std::vector<HidDevice*> arrived;
    std::vector<HidDevice*> removed;
    std::vector<Delivery> delivered;
};

// addDevice is called directly rather than through plugIn so the count can be checked before any
// waiting: the announcement must not happen synchronously inside addDevice.
TEST_F(HidControllerTest, ArrivalAndRemovalAreAnnouncedThroughTheEventLoop) {
    backend->addDevice(sim::createSimDevice("RV31"));
    EXPECT_EQ(changes, 0) << "announced before the event loop ran";
    ASSERT_TRUE(waitFor([&] { return changes == 1; }));
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0]->path(), "sim/RV31");
    EXPECT_THAT(controller->devices(), ElementsAre(arrived[0]));

    // unplug takes the model name, not the path; the removed entry must be the same pointer that
    // arrived.
    backend->unplug("RV31");
    ASSERT_TRUE(waitFor([&] { return changes == 2; }));
    EXPECT_THAT(removed, ElementsAre(arrived[0]));
    EXPECT_THAT(controller->devices(), IsEmpty());
}

TEST_F(HidControllerTest, LendsEachInterfaceToOneOwnerUntilCheckedIn) {
    plugIn("RV31");
    plugIn("RV62");
    HidDevice* mouse = checkOut("sim/RV31");
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->isCheckedOut());
    // A lent path stays taken until checkIn, so a second borrow finds nothing.
    EXPECT_EQ(checkOut("sim/RV31"), nullptr);

    QStringList offered;
    // Returning false declines every offer, so this only records which interfaces are still up for
    // lending; the lent mouse must not be among them.
    controller->checkOutByCallback([&](HidDevice& d) {
        offered << d.path();
        return false;
    });
    EXPECT_EQ(offered, QStringList{"sim/RV62"}) << "a lent interface was offered again";

    controller->checkIn(mouse);
    EXPECT_FALSE(mouse->isCheckedOut());
    // After checkIn the same HidDevice pointer is lent again, so an interface keeps its identity
    // across a round trip.
    EXPECT_EQ(checkOut("sim/RV31"), mouse);
    controller->checkIn(mouse);
}

TEST_F(HidControllerTest, FeatureReportsTravelWithTheirIdByte) {
    plugIn("RV31");
    HidDevice* device = checkOut("sim/RV31");
    ASSERT_NE(device, nullptr);
    // Byte 0 of a feature buffer is the report id, here 6, followed by seven data bytes;
    // getFeature fills the buffer in place and the id byte must survive, so read equals written.
    const std::vector<uint8_t> written{0x06, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(device->setFeature(written));
    std::vector<uint8_t> read(written.size(), 0);
    read[0] = 0x06;
    ASSERT_TRUE(device->getFeature(read));
    EXPECT_EQ(read, written);

    read[0] = 0x07; // not a report the device declares
    // A failed getFeature returns false and leaves a message naming the rejected id.
    EXPECT_FALSE(device->getFeature(read));
    EXPECT_TRUE(device->lastError().contains("7")) << device->lastError().toStdString();
    controller->checkIn(device);
}

class EchoOrderTest : public HidControllerTest,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(EchoOrderTest, CommandsComeBackAsInputInTheOrderSent) {
    const sim::SimModel& model = simModel(GetParam());
    plugIn(GetParam());
    HidDevice* device = checkOut("sim/" + QString::fromStdString(model.identity.model));
    ASSERT_NE(device, nullptr);

    constexpr int Commands = 50;
    // The buffer is one id byte plus the model's output payload; byte 0 carries ioReportId whether
    // the model numbers its reports or not, and writeOutput returns the full buffer length, id
    // included.
    std::vector<uint8_t> report(1 + model.outputBytes, 0);
    report[0] = model.ioReportId;
    for (int command = 0; command < Commands; ++command) {
        // The command index, 0 to 49, fits in the first payload byte and is what each echo must
        // carry back.
        report[1] = uint8_t(command);
        ASSERT_EQ(device->writeOutput(report), int(report.size()));
    }
    // One deviceData emission per write is expected, 50 in all.
    ASSERT_TRUE(waitFor([&] { return delivered.size() == Commands; })) << delivered.size();
    for (int command = 0; command < Commands; ++command) {
        const Delivery& d = delivered[command];
        EXPECT_EQ(d.device, device);
        EXPECT_EQ(d.reportId, model.ioReportId);
        // Each payload is exactly inputBytes long and starts with its echoed index, which shows
        // the id byte was stripped and the send order kept.
        ASSERT_EQ(d.data.size(), model.inputBytes) << "the id byte must not reach the data";
        EXPECT_EQ(uint8_t(d.data[0]), command);
    }
    controller->checkIn(device);
}

// RV31 numbers its reports; the monitor uses none.
INSTANTIATE_TEST_SUITE_P(Models, EchoOrderTest, ::testing::Values("RV31", "Zaro"));

TEST_F(HidControllerTest, InputGoesOnlyToTheCollectionThatOwnsItsReportId) {
    sim::SimDevice& duo = plugIn(std::make_unique<TwoCollectionDevice>());
    // Only the second interface is borrowed at first, so report 1, owned by the unborrowed first
    // collection, must not be delivered anywhere; its 0xA1 mark never shows up later either.
    ASSERT_EQ(controller->devices().size(), 2u);
    HidDevice* second = checkOut("sim/Duo#1");
    ASSERT_NE(second, nullptr);

    // Each input buffer begins with the report id, which selects the owning collection; the next
    // byte is the mark checked below.
    duo.sendInput({1, 0xA1, 0});
    duo.sendInput({2, 0xB1, 0});
    ASSERT_TRUE(waitFor([&] { return !delivered.empty(); }));
    ASSERT_EQ(delivered.size(), 1u) << "report 1 reached an interface that does not own it";
    EXPECT_EQ(delivered[0].device, second);
    EXPECT_EQ(delivered[0].reportId, 2);

    // With both borrowed, interleaved reports go to their own interfaces in send order, after the
    // earlier 0xB1.
    HidDevice* first = checkOut("sim/Duo#0");
    ASSERT_NE(first, nullptr);
    duo.sendInput({1, 0xA2, 0});
    duo.sendInput({2, 0xB2, 0});
    duo.sendInput({1, 0xA3, 0});
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 4; }));
    const std::vector<std::pair<HidDevice*, uint8_t>> expected{
        {second, 0xB1}, {first, 0xA2}, {second, 0xB2}, {first, 0xA3}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(delivered[i].device, expected[i].first) << i;
        EXPECT_EQ(uint8_t(delivered[i].data[0]), expected[i].second) << i;
    }
    controller->checkIn(first);
    controller->checkIn(second);
}

TEST_F(HidControllerTest, LentInterfaceOutlivesItsDeviceUntilCheckIn) {
    plugIn("RV31");
    HidDevice* old = checkOut("sim/RV31");
    ASSERT_NE(old, nullptr);

    // Unplugging while lent announces removal of the same pointer and drops it from devices(), but
    // the object stays alive for its borrower.
    backend->unplug("RV31");
    ASSERT_TRUE(waitFor([&] { return !removed.empty(); }));
    EXPECT_THAT(removed, ElementsAre(old));
    EXPECT_THAT(controller->devices(), IsEmpty());
    EXPECT_EQ(old->path(), "sim/RV31");
    EXPECT_EQ(old->productId(), 0x1179);
    EXPECT_TRUE(old->isCheckedOut());
    EXPECT_FALSE(old->isPluggedIn());
    // Each kind of I/O on the departed interface fails: writeOutput returns -1, the feature calls
    // return false, and lastError is filled.
    std::vector<uint8_t> report(64, 0);
    report[0] = 4;
    EXPECT_EQ(old->writeOutput(report), -1);
    report[0] = 0x06;
    EXPECT_FALSE(old->getFeature(std::span(report).first(8)));
    EXPECT_FALSE(old->setFeature(std::span(report).first(8)));
    EXPECT_FALSE(old->lastError().isEmpty());

    // Replugging makes a new HidDevice rather than reviving the old one; the fresh one is what a
    // path lookup now finds, while the old one is still lent.
    backend->plug("RV31");
    ASSERT_TRUE(waitFor([&] { return arrived.size() == 2; }));
    HidDevice* fresh = arrived.back();
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fresh->isPluggedIn());
    EXPECT_FALSE(old->isPluggedIn()) << "the old interface came back to life";
    EXPECT_EQ(checkOut("sim/RV31"), fresh);

    // Report 4 with a marked first payload byte; the 64-byte buffer is accepted whole and its echo
    // reaches the fresh interface.
    report[0] = 4;
    report[1] = 0x5A;
    ASSERT_EQ(fresh->writeOutput(report), 64);
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 1; }));
    EXPECT_EQ(delivered[0].device, fresh);

    // Checking in the departed interface releases it, leaving only the fresh one listed.
    controller->checkIn(old);
    controller->checkIn(fresh);
    EXPECT_THAT(controller->devices(), ElementsAre(fresh));
}

TEST_F(HidControllerTest, ReplugBeforeTheEventLoopRunsStillReplacesTheInterface) {
    plugIn("RV31");
    HidDevice* old = checkOut("sim/RV31");
    ASSERT_NE(old, nullptr);
    // Unplug and plug happen back to back before the event loop runs once; the controller must
    // still announce removal of the old interface and a second arrival instead of treating the
    // node as unchanged.
    backend->unplug("RV31");
    backend->plug("RV31");
    ASSERT_TRUE(waitFor([&] { return arrived.size() == 2; }));
    EXPECT_THAT(removed, ElementsAre(old));
    EXPECT_FALSE(old->isPluggedIn());
    EXPECT_THAT(controller->devices(), ElementsAre(arrived.back()));
    controller->checkIn(old);
}

// Handlers may run a nested event loop (a dialog, say); a change the backend reports
// meanwhile must neither be lost nor pull interfaces out from under the controller.
TEST_F(HidControllerTest, ChangeDuringAnArrivalHandlerIsNotLost) {
    bool unplugged = false;
    // The fixture's deviceArrival handler was connected first, so arrived already holds the new
    // interface when this one runs. std::exchange makes the unplug happen on the first arrival
    // only; processEvents then runs a nested loop inside the handler.
    QObject::connect(controller.get(), &HidController::deviceArrival, controller.get(), [&] {
        if (std::exchange(unplugged, true))
            return;
        backend->unplug("RV31");
        QCoreApplication::processEvents();
    });
    backend->addDevice(sim::createSimDevice("RV31"));
    // The removal reported during the nested loop must still be announced, and the departed
    // interface must leave devices().
    ASSERT_TRUE(waitFor([&] { return !removed.empty(); })) << "the unplug went unnoticed";
    EXPECT_THAT(removed, ElementsAre(arrived[0]));
    EXPECT_THAT(controller->devices(), IsEmpty());
}

TEST_F(HidControllerTest, DeviceLeavingWhileMatchRunsIsSkipped) {
    plugIn(std::make_unique<TwoCollectionDevice>());
    int offered = 0;
    // The first offer unplugs the whole Duo node and spins the loop until both its interfaces are
    // announced removed. Returning true then accepts an interface that is gone, which the
    // controller must not lend, and it must not go on to offer the node's other interface, so
    // nothing is lent and the callback ran once.
    HidDevice* lent = controller->checkOutByCallback([&](HidDevice&) {
        if (++offered == 1) {
            backend->unplug("Duo");
            waitFor([&] { return removed.size() == 2; });
        }
        return true;
    });
    EXPECT_EQ(lent, nullptr);
    EXPECT_EQ(offered, 1) << "an interface of a departed node was offered";
    EXPECT_EQ(removed.size(), 2u);
}

} // namespace
} // namespace kovrant::platform

// InitGoogleTest runs first and removes the flags it recognises from argv; the QCoreApplication
// must exist before RUN_ALL_TESTS because every wait and the fixture's thread check rely on it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
