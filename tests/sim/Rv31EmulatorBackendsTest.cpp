// The RV31 emulator behind both HID backends, as the program reaches it: the simulated
// bus of --simulate and a hidraw node on a umockdev bus, whose ioctls carry the feature
// reports. Runs under umockdev-wrapper.

// clang-format off
// GLib's headers name a member "signals", which Qt defines as a keyword: GLib goes first.
#include "tests/platform/hidraw/UmockdevHidBus.h"
// clang-format on

#include "platform/hid/HidController.h"
#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "sim/SimCatalog.h"
#include "sim/rv31/Rv31Emulator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace kovrant::test {
namespace {

using platform::HidController;
using platform::HidDevice;
using sim::Rv31Emulator;

// Each test below runs once on each backend.
enum class Backend { Simulated, Hidraw };

// Pumps the Qt event loop in 10 ms slices until done holds. Device reports reach the test only
// through signals delivered there. It returns false after timeoutMs, so callers can assert on it.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class Rv31EmulatorBackends : public ::testing::TestWithParam<Backend> {
protected:
    // On Hidraw, a umockdev bus hosts the emulator and the controller opens /dev/hidraw0. On
    // Simulated, the backend itself holds the emulator under "sim/RV31". Either way, mouse lets
    // the test drive and inspect the device directly.
    Rv31EmulatorBackends() {
        if (GetParam() == Backend::Hidraw) {
            bus.emplace();
            controller.emplace(std::make_unique<platform::HidrawBackend>());
            // The static_cast relies on createSimDevice("RV31") building an Rv31Emulator.
            mouse = static_cast<Rv31Emulator*>(&bus->plug(sim::createSimDevice("RV31")).device());
            path = QStringLiteral("/dev/hidraw0");
        } else {
            auto backend = std::make_unique<platform::SimulatedHidBackend>();
            simulated = backend.get();
            controller.emplace(std::move(backend));
            mouse = static_cast<Rv31Emulator*>(&simulated->addDevice(sim::createSimDevice("RV31")));
            path = QStringLiteral("sim/RV31");
        }
        // Only IO-id reports are kept, so input holds just command replies and notifications in
        // arrival order.
        QObject::connect(&*controller, &HidController::deviceData,
                         [this](HidDevice*, quint8 id, const QByteArray& data) {
                             if (id == Rv31Emulator::IoReportId)
                                 input.push_back(data);
                         });
        QObject::connect(&*controller, &HidController::deviceRemoval,
                         [this](HidDevice*) { ++removals; });
        controller->enumerate();
        // device stays null if enumeration missed the path, which is why every test asserts on it
        // first.
        device = controller->checkOutByCallback(
            [&](HidDevice& candidate) { return candidate.path() == path; });
    }
    ~Rv31EmulatorBackends() override {
        if (device && controller)
            controller->checkIn(device);
    }

    // Succeeds only when all 64 bytes of the output report went out.
    bool command(uint8_t code) {
        std::vector<uint8_t> report(64, 0);
        report[0] = Rv31Emulator::IoReportId;
        report[1] = code;
        return device->writeOutput(report) == 64;
    }
    std::optional<std::vector<uint8_t>> get(uint8_t id, size_t dataBytes) {
        std::vector<uint8_t> report(dataBytes + 1, 0);
        report[0] = id;
        // A false result from getFeature becomes nullopt, so callers can tell a failed request
        // from an answer of zeros.
        if (!device->getFeature(report))
            return std::nullopt;
        return std::vector<uint8_t>(report.begin() + 1, report.end());
    }
    // The data goes out at its own length, with no padding to a report size.
    bool set(uint8_t id, std::vector<uint8_t> data) {
        data.insert(data.begin(), id);
        return device->setFeature(data);
    }

    // Declared before controller, so it is destroyed after it.
    std::optional<UmockdevHidBus> bus; // outlives the controller and its open nodes
    std::optional<HidController> controller;
    platform::SimulatedHidBackend* simulated = nullptr;
    Rv31Emulator* mouse = nullptr;
    QString path;
    HidDevice* device = nullptr;
    std::vector<QByteArray> input;
    int removals = 0;
};

TEST_P(Rv31EmulatorBackends, ReadAndWriteReachTheMouseMemory) {
    ASSERT_NE(device, nullptr);
    // Choosing a profile on the device sends an unsolicited report, awaited as input[0] before the
    // status command.
    mouse->userSelectsProfile(3);
    ASSERT_TRUE(spinUntil([&] { return input.size() == 1; }));
    ASSERT_TRUE(command(Rv31Emulator::StatusCommand));
    ASSERT_TRUE(spinUntil([&] { return input.size() == 2; }));
    ASSERT_EQ(input[1].size(), 63);
    EXPECT_EQ(input[1][0], 1);
    // The status reply's byte 22 carries the profile chosen above.
    EXPECT_EQ(input[1][22], 3);

    const auto block = get(Rv31Emulator::BlockReport, Rv31Emulator::BlockBytes);
    ASSERT_TRUE(block);
    const Rv31Emulator::Block stored = mouse->block();
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), block->begin()));

    // The test expects reads after this address to return profile 4's pages in order.
    ASSERT_TRUE(set(Rv31Emulator::PageAddressReport, {4, 0}));
    for (int j = 0; j < Rv31Emulator::PagesPerProfile; ++j) {
        const auto page = get(Rv31Emulator::PageReport, Rv31Emulator::PageReportBytes);
        ASSERT_TRUE(page) << j;
        const Rv31Emulator::Page expected = mouse->page(4, j);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), page->begin())) << j;
    }

    // After the write, the mouse answers "not ready" to two polls before it answers ready.
    mouse->setNotReadyPolls(2);
    Rv31Emulator::Page written{};
    written[0] = 5;
    written[1] = 28; // "Volume +"
    Rv31Emulator::sealPage(written);
    // The header {2, 5} places the page at profile 2, page 5, as the check below confirms.
    std::vector<uint8_t> data{2, 5};
    data.insert(data.end(), written.begin(), written.end());
    ASSERT_TRUE(set(Rv31Emulator::PageReport, data));
    std::vector<uint8_t> ready;
    for (int i = 0; i < 3; ++i)
        ready.push_back(get(Rv31Emulator::ReadyReport, 1).value_or(std::vector<uint8_t>{0xEE})[0]);
    EXPECT_EQ(ready, (std::vector<uint8_t>{0, 0, 1}));
    EXPECT_EQ(mouse->page(2, 5), written);
}

TEST_P(Rv31EmulatorBackends, PlantedFailuresReachTheHost) {
    ASSERT_NE(device, nullptr);
    sim::SimFaults faults;
    // The BeginWrite command is dropped. The second GetFeature of PageReport fails. The first
    // SetFeature of BlockReport unplugs the mouse.
    faults.unansweredCommands = {Rv31Emulator::BeginWriteCommand};
    faults.failingRequests = {{sim::SimTransferKind::GetFeature, Rv31Emulator::PageReport, 2}};
    faults.unplugAt =
        sim::SimRequestMatch{sim::SimTransferKind::SetFeature, Rv31Emulator::BlockReport, 1};
    mouse->setFaults(faults);

    ASSERT_TRUE(command(Rv31Emulator::BeginWriteCommand));
    ASSERT_TRUE(command(Rv31Emulator::EndWriteCommand));
    ASSERT_TRUE(spinUntil([&] { return !input.empty(); }));
    // The first reply comes from EndWrite, because the dropped command produced none.
    EXPECT_EQ(input.front()[0], Rv31Emulator::EndWriteCommand); // 2 went unanswered

    // Only the second of the three page reads fails, so matching requests are counted from 1.
    EXPECT_TRUE(get(Rv31Emulator::PageReport, 258));
    EXPECT_FALSE(get(Rv31Emulator::PageReport, 258));
    EXPECT_TRUE(get(Rv31Emulator::PageReport, 258));

    // The unplugging set fails and so does every request after it, and the profile stays at 0.
    EXPECT_FALSE(set(Rv31Emulator::BlockReport, std::vector<uint8_t>(297, 0)));
    EXPECT_FALSE(get(Rv31Emulator::BlockReport, 297));
    EXPECT_EQ(mouse->activeProfile(), 0);
    // On the simulated bus the reader's hang-up takes the device away; a hidraw node
    // stays until the fixture unplugs it, answering nothing.
    if (GetParam() == Backend::Simulated) {
        EXPECT_TRUE(spinUntil([&] { return removals == 1; }));
    }
}

// A device may hold a feature request as long as it likes; the host gives up at the limit
// the kernel sets on hidraw and the simulated bus keeps, instead of waiting out a minute,
// and the device answers the next request. A hold within the limit only delays.
TEST_P(Rv31EmulatorBackends, AFeatureRequestHeldPastTheLimitFails) {
    ASSERT_NE(device, nullptr);
    using namespace std::chrono_literals;
    constexpr auto Get = sim::SimTransferKind::GetFeature;
    sim::SimFaults faults;
    // The first block read is held for 60 s, far past the limit. The second is held for 50 ms,
    // within it.
    faults.heldRequests = {{{Get, Rv31Emulator::BlockReport, 1}, 60s},
                           {{Get, Rv31Emulator::BlockReport, 2}, 50ms}};
    mouse->setFaults(faults);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(get(Rv31Emulator::BlockReport, 297));
    // The host gave up long before the minute.
    EXPECT_LT(elapsed.elapsed(), 60000);
    const Rv31Emulator::Block block = mouse->block();
    // The next read waits out its 50 ms hold and returns the stored block.
    EXPECT_EQ(get(Rv31Emulator::BlockReport, 297),
              std::optional(std::vector<uint8_t>(block.begin(), block.end())));
}

INSTANTIATE_TEST_SUITE_P(Both, Rv31EmulatorBackends,
                         ::testing::Values(Backend::Simulated, Backend::Hidraw),
                         [](const ::testing::TestParamInfo<Backend>& backend) {
                             // Suffixes the test names with the backend.
                             return backend.param == Backend::Simulated ? "Simulated" : "Hidraw";
                         });

} // namespace
} // namespace kovrant::test
