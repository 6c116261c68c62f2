// The device object's transport, timed on the real clock: one command from SendCommand's
// write until the answer is routed back and it returns true, and back-to-back feature
// transfers, which the 2 ms gap per object holds to at most 500 a second. Each runs on
// the simulated backend and on the hidraw backend serving a umockdev bus.

// clang-format off
// GLib's headers name a member "signals", which Qt defines as a keyword: GLib goes first.
#include "tests/platform/hidraw/UmockdevHidBus.h"
// clang-format on

#include "platform/hid/HidController.h"
#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "tests/device/hidraw/ManagerRig.h"
#include "tests/device/hidraw/Rv31Emulator.h"
#include "tests/device/hidraw/Rv31ReplyingDevice.h"

#include <benchmark/benchmark.h>

#include <array>
#include <exception>
#include <functional>
#include <optional>

namespace {

using kovrant::TClassDevice;
using kovrant::platform::HidController;
using kovrant::test::ManagerRig;
using kovrant::test::Rv31ReplyingDevice;

constexpr uint16_t SupportedVersion = 0x0205;
constexpr uint8_t SettingsReport = 0x20; // 59 data bytes
constexpr uint8_t RateReport = 0x40;     // 1 data byte

using Measurement = std::function<void(benchmark::State&, ManagerRig&, Rv31ReplyingDevice&)>;

// An attached RV31 object with its answers routed to it, on the controller's backend.
void onAttachedRv31(benchmark::State& state, HidController& controller, const Measurement& run) {
    ManagerRig rig(controller);
    Rv31ReplyingDevice rv31(rig.manager);
    rig.routeInputTo({&rv31});
    controller.enumerate();
    if (rv31.CheckConnection() != 1 || rv31.FirmwareSupported != 1) {
        state.SkipWithError("the emulated RV31 did not attach");
        return;
    }
    run(state, rig, rv31);
}

void commandRoundTrips(benchmark::State& state, ManagerRig& rig, Rv31ReplyingDevice& rv31) {
    uint8_t command = 0;
    for (auto _ : state) {
        // The gap since the previous transfer is already over: only the exchange is timed.
        rv31.LastTransferTick = rig.clock.tickMs() - TClassDevice::TransferGapMs;
        command = uint8_t(command % 0x7F + 1);
        if (!rv31.SendCommand(command, 0, nullptr, 0)) {
            state.SkipWithError("command not answered");
            break;
        }
    }
}

void featureTransfers(benchmark::State& state, ManagerRig&, Rv31ReplyingDevice& rv31) {
    std::array<uint8_t, 59> settings{};
    uint8_t rate = 0;
    for (auto _ : state) {
        ++settings[0];
        if (!rv31.SetFeatureReport(SettingsReport, settings.data(), settings.size()) ||
            !rv31.GetFeatureReport(RateReport, &rate, 1)) {
            state.SkipWithError("feature transfer failed");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
    state.counters["floor_ms"] = TClassDevice::TransferGapMs;
}

void onSimulatedBackend(benchmark::State& state, const Measurement& run) {
    auto backend = std::make_unique<kovrant::platform::SimulatedHidBackend>();
    backend->addDevice(kovrant::test::makeRv31Emulator(SupportedVersion));
    HidController controller(std::move(backend));
    onAttachedRv31(state, controller, run);
}

void onHidrawBackend(benchmark::State& state, const Measurement& run) {
    std::optional<kovrant::test::UmockdevHidBus> bus;
    try {
        bus.emplace();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    bus->plug(kovrant::test::makeRv31Emulator(SupportedVersion));
    HidController controller(std::make_unique<kovrant::platform::HidrawBackend>());
    onAttachedRv31(state, controller, run);
}

} // namespace

BENCHMARK_CAPTURE(onSimulatedBackend, commandRoundTrip, commandRoundTrips)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(onHidrawBackend, commandRoundTrip, commandRoundTrips)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(onSimulatedBackend, featureSetGetPair, featureTransfers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(onHidrawBackend, featureSetGetPair, featureTransfers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
