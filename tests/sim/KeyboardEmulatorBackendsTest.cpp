// The keyboard emulators behind both HID backends the protocol suites stand on: the
// simulated bus of --simulate and a hidraw node on a umockdev bed, where the long memory
// reports (2055 bytes on the RV62, 1031 on the RV84 family) and the 769-byte LED frame
// travel through the feature ioctls. Runs under umockdev-wrapper.
#include "platform/hid/HidController.h"
#include "sim/SimCatalog.h"
#include "sim/keyboard/KeyboardEmulator.h"
#include "tests/devices/ProtocolBus.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace kovrant::test {
namespace {

using platform::HidController;
using platform::HidDevice;
using Kb = sim::KeyboardEmulator;

struct Keyboard {
    const char* model;
    uint16_t productId;
    size_t longPiece;    // data bytes of a long memory report, after address and length
    size_t numLockLed;   // Num Lock's cell in the LED frame's red plane
    size_t greenPlaneAt; // where the frame's green plane starts
};

void PrintTo(const Keyboard& keyboard, std::ostream* out) {
    *out << keyboard.model;
}

const Keyboard Keyboards[] = {
    {"RV62", 0x1178, 2048, 13 + 15 * 3, 120},
    {"RV84", 0x1160, 1024, 14 + 16 * 3, 128},
    {"RV84-1", 0x1227, 1024, 14 + 16 * 3, 128},
    {"RV84-2", 0x1228, 1024, 14 + 16 * 3, 128},
};

class KeyboardEmulatorBackends : public ::testing::TestWithParam<std::tuple<Keyboard, BusBackend>> {
protected:
    KeyboardEmulatorBackends()
        : bus(ProtocolBus::create(std::get<BusBackend>(GetParam())))
        , controller(bus->takeBackend()) {
        std::unique_ptr<sim::SimDevice> emulator = sim::createSimDevice(keyboardCase().model);
        keyboard = dynamic_cast<Kb*>(emulator.get());
        bus->plug(std::move(emulator));
        QObject::connect(&controller, &HidController::deviceData,
                         [this](HidDevice*, quint8 id, const QByteArray& data) {
                             if (id == Kb::IoReportId)
                                 input.push_back(data);
                         });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                controller.enumerate();
                device = controller.checkOutByCallback([&](HidDevice& candidate) {
                    return candidate.productId() == keyboardCase().productId;
                });
                return device != nullptr;
            },
            5000));
    }
    ~KeyboardEmulatorBackends() override {
        if (device)
            controller.checkIn(device);
    }

    static const Keyboard& keyboardCase() { return std::get<Keyboard>(GetParam()); }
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
    Kb* keyboard = nullptr;
    HidDevice* device = nullptr;
    std::vector<QByteArray> input;
};

TEST_P(KeyboardEmulatorBackends, MemoryAndFramesCrossTheBus) {
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(device, nullptr);
    const size_t piece = keyboardCase().longPiece;
    const size_t longReport = Kb::MemoryHeaderBytes + piece;
    keyboard->userSelectsProfile(4);
    std::vector<uint8_t> command(64, 0);
    command[0] = Kb::IoReportId;
    command[1] = Kb::StatusCommand;
    ASSERT_EQ(device->writeOutput(command), 64);
    ASSERT_TRUE(QTest::qWaitFor([&] { return input.size() == 2; }, 5000));
    EXPECT_EQ(input[1].size(), 63);
    EXPECT_EQ(input[1][0], 1);
    EXPECT_EQ(input[1][1], 4);

    // A long window of key pages, and a unit written back in one long piece.
    const std::vector<uint8_t> window{0x00, 0x20, 0x05, 0x00, uint8_t(piece), uint8_t(piece >> 8)};
    ASSERT_TRUE(set(Kb::ReadWindowReport, window, 6));
    EXPECT_EQ(get(Kb::ReadyReport, 1), std::vector<uint8_t>{1});
    std::vector<uint8_t> pages = get(Kb::LongPageReport, longReport);
    ASSERT_EQ(pages.size(), longReport);
    pages.resize(piece);
    EXPECT_EQ(std::vector(pages.begin(), pages.begin() + 256), keyboard->keyPage(4, 0));
    pages[0x100 + 1] = 28; // page 1's name index, checksum left as it is
    ASSERT_TRUE(set(Kb::UnitReport, {0x00, 0x20, 0x05, 0x00, 0x00, 0x00}, 6));
    std::vector<uint8_t> write = window;
    write.insert(write.end(), pages.begin(), pages.end());
    ASSERT_TRUE(set(Kb::LongPageReport, write, longReport));
    EXPECT_EQ(keyboard->keyPage(4, 1)[1], 28);

    const std::vector<uint8_t> frame = get(Kb::LedFrameReport, 768);
    ASSERT_EQ(frame.size(), 768u);
    // Num Lock in the fifth profile's colour: red on the RV62, magenta on the RV84s.
    EXPECT_EQ(frame[keyboardCase().numLockLed], 0xFF);
    EXPECT_EQ(frame[keyboardCase().greenPlaneAt + keyboardCase().numLockLed], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Both, KeyboardEmulatorBackends,
    ::testing::Combine(::testing::ValuesIn(Keyboards),
                       ::testing::Values(BusBackend::Simulated, BusBackend::Hidraw)),
    [](const ::testing::TestParamInfo<std::tuple<Keyboard, BusBackend>>& param) {
        std::string name = std::get<Keyboard>(param.param).model;
        std::erase(name, '-');
        return name + (std::get<BusBackend>(param.param) == BusBackend::Simulated ? "Simulated"
                                                                                  : "Hidraw");
    });

} // namespace
} // namespace kovrant::test
