// The RV62 emulator behind both HID backends the protocol suites stand on: the simulated
// bus of --simulate and a hidraw node on a umockdev bed, where its 2055-byte memory
// reports and 769-byte LED frame travel through the feature ioctls. Runs under
// umockdev-wrapper.
#include "platform/hid/HidController.h"
#include "sim/rv62/Rv62Emulator.h"
#include "tests/devices/ProtocolBus.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kovrant::test {
namespace {

using platform::HidController;
using platform::HidDevice;
using Kb = sim::KeyboardEmulator;

class Rv62EmulatorBackends : public ::testing::TestWithParam<BusBackend> {
protected:
    Rv62EmulatorBackends()
        : bus(ProtocolBus::create(GetParam()))
        , controller(bus->takeBackend()) {
        auto emulator = std::make_unique<sim::Rv62Emulator>();
        keyboard = emulator.get();
        bus->plug(std::move(emulator));
        QObject::connect(&controller, &HidController::deviceData,
                         [this](HidDevice*, quint8 id, const QByteArray& data) {
                             if (id == Kb::IoReportId)
                                 input.push_back(data);
                         });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                controller.enumerate();
                device = controller.checkOutByCallback(
                    [](HidDevice& candidate) { return candidate.productId() == 0x1178; });
                return device != nullptr;
            },
            5000));
    }
    ~Rv62EmulatorBackends() override {
        if (device)
            controller.checkIn(device);
    }

    std::vector<uint8_t> get(uint8_t id, size_t dataBytes) {
        std::vector<uint8_t> report(dataBytes + 1, 0);
        report[0] = id;
        if (!device->getFeature(report))
            return {};
        return {report.begin() + 1, report.end()};
    }
    bool set(uint8_t id, std::vector<uint8_t> data, size_t dataBytes) {
        data.resize(dataBytes, 0);
        data.insert(data.begin(), id);
        return device->setFeature(data);
    }

    std::unique_ptr<ProtocolBus> bus; // outlives the controller and its open nodes
    HidController controller;
    sim::Rv62Emulator* keyboard = nullptr;
    HidDevice* device = nullptr;
    std::vector<QByteArray> input;
};

TEST_P(Rv62EmulatorBackends, MemoryAndFramesCrossTheBus) {
    ASSERT_NE(device, nullptr);
    keyboard->userSelectsProfile(4);
    std::vector<uint8_t> command(64, 0);
    command[0] = Kb::IoReportId;
    command[1] = Kb::StatusCommand;
    ASSERT_EQ(device->writeOutput(command), 64);
    ASSERT_TRUE(QTest::qWaitFor([&] { return input.size() == 2; }, 5000));
    EXPECT_EQ(input[1].size(), 63);
    EXPECT_EQ(input[1][0], 1);
    EXPECT_EQ(input[1][1], 4);

    // A 2048-byte window of key pages, and a unit written back in two pieces.
    ASSERT_TRUE(set(Kb::ReadWindowReport, {0x00, 0x20, 0x05, 0x00, 0x00, 0x08}, 6));
    EXPECT_EQ(get(Kb::ReadyReport, 1), std::vector<uint8_t>{1});
    std::vector<uint8_t> pages = get(Kb::LongPageReport, 2054);
    ASSERT_EQ(pages.size(), 2054u);
    pages.resize(2048);
    EXPECT_EQ(std::vector(pages.begin(), pages.begin() + 256), keyboard->keyPage(4, 0));
    pages[0x100 + 1] = 28; // page 1's name index, checksum left as it is
    ASSERT_TRUE(set(Kb::UnitReport, {0x00, 0x20, 0x05, 0x00, 0x00, 0x00}, 6));
    std::vector<uint8_t> piece{0x00, 0x20, 0x05, 0x00, 0x00, 0x08};
    piece.insert(piece.end(), pages.begin(), pages.end());
    ASSERT_TRUE(set(Kb::LongPageReport, piece, 2054));
    EXPECT_EQ(keyboard->keyPage(4, 1)[1], 28);

    const std::vector<uint8_t> frame = get(Kb::LedFrameReport, 768);
    ASSERT_EQ(frame.size(), 768u);
    EXPECT_EQ(frame[13 + 15 * 3], 0xFF); // Num Lock red in mode 0
    EXPECT_EQ(frame[120 + 13 + 15 * 3], 0);
}

INSTANTIATE_TEST_SUITE_P(Both, Rv62EmulatorBackends,
                         ::testing::Values(BusBackend::Simulated, BusBackend::Hidraw),
                         [](const ::testing::TestParamInfo<BusBackend>& backend) {
                             return backend.param == BusBackend::Simulated ? "Simulated" : "Hidraw";
                         });

} // namespace
} // namespace kovrant::test
