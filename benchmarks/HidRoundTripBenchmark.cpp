// One output report written on the UI thread until the input report answering it is
// delivered there by deviceData(): the full path an application's command takes, through
// the simulated backend and through the hidraw backend on a umockdev bus.

// clang-format off
// GLib's headers name a member "signals", which Qt defines as a keyword: GLib goes first.
#include "tests/platform/hidraw/UmockdevHidBus.h"
// clang-format on

#include "platform/hid/HidController.h"
#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "sim/SimCatalog.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <exception>
#include <optional>
#include <vector>

namespace {

using kovrant::platform::HidController;
using kovrant::platform::HidDevice;

void measureRoundTrips(benchmark::State& state, HidController& controller) {
    controller.enumerate();
    HidDevice* device = controller.checkOutByCallback(
        [](HidDevice& candidate) { return candidate.productId() == 0x1179; });
    if (!device) {
        state.SkipWithError("no emulated RV31 to check out");
        return;
    }
    QEventLoop loop;
    uint8_t answered = 0;
    QObject::connect(&controller, &HidController::deviceData,
                     [&](HidDevice*, quint8, const QByteArray& data) {
                         answered = uint8_t(data.at(0));
                         loop.quit();
                     });
    std::vector<uint8_t> command(64, 0);
    command[0] = 4;
    for (auto _ : state) {
        ++command[1];
        if (device->writeOutput(command) != int(command.size())) {
            state.SkipWithError("write failed");
            break;
        }
        loop.exec();
        if (answered != command[1]) {
            state.SkipWithError("answer out of order");
            break;
        }
    }
    controller.checkIn(device);
}

void simulatedBackend(benchmark::State& state) {
    auto backend = std::make_unique<kovrant::platform::SimulatedHidBackend>();
    backend->addDevice(kovrant::sim::createSimDevice("RV31"));
    HidController controller(std::move(backend));
    measureRoundTrips(state, controller);
}

void hidrawBackendOnUmockdev(benchmark::State& state) {
    std::optional<kovrant::test::UmockdevHidBus> bus;
    try {
        bus.emplace();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    bus->plug(kovrant::sim::createSimDevice("RV31"));
    HidController controller(std::make_unique<kovrant::platform::HidrawBackend>());
    measureRoundTrips(state, controller);
}

} // namespace

BENCHMARK(simulatedBackend)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(hidrawBackendOnUmockdev)->Unit(benchmark::kMicrosecond)->UseRealTime();
