// The RV31 object's two long sequences against the emulated mouse, on the real clock:
// the full read at attach (command 1, the blocks, forty pages) and a write of all five
// profiles in which every page and every settings block changed. Each is reported beside
// its floor, the number of transfers it made times the 2 ms gap the object keeps between
// transfers, as the ratio time / floor. Runs on the simulated backend and on the hidraw
// backend serving a umockdev bus, so it must run under umockdev-wrapper. Both sequences
// also save the profiles they touch, flushed to disk, into a configuration folder under
// $TMPDIR: run with TMPDIR on a tmpfs to time the transfers alone.
#include "macro/FunctionCatalogue.h"
#include "tests/devices/mouse/rv31/Rv31Rig.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <optional>

namespace {

using kovrant::TClassDevice;
using kovrant::TClassDevice20XB3;
using kovrant::test::BusBackend;
using kovrant::test::ProtocolBus;
using kovrant::test::ProtocolHost;

// Two catalogue entries a button alternates between, so every page differs each time.
constexpr int VolumeUp = 21;
constexpr int VolumeDown = 22;

// One RV31 object with the emulated mouse plugged in, read and loaded.
struct AttachedRv31 {
    explicit AttachedRv31(BusBackend backend)
        : bus(ProtocolBus::create(backend))
        , host(bus->takeBackend())
        , device(host) {
        host.addObject(device);
        auto emulator = std::make_unique<kovrant::sim::Rv31Emulator>();
        mouse = emulator.get();
        mouse->recordTransfers();
        bus->plug(std::move(emulator));
        attached = QTest::qWaitFor([&] { return device.DataLoaded != 0; }, 10000);
    }

    size_t transfers() const { return mouse->transfers().size(); }

    std::unique_ptr<ProtocolBus> bus;
    ProtocolHost host;
    TClassDevice20XB3 device;
    kovrant::sim::Rv31Emulator* mouse = nullptr;
    bool attached = false;
};

void changeEveryPage(TClassDevice20XB3& device, int round) {
    const auto bytes =
        kovrant::functions::CatalogueEntry(round % 2 ? VolumeUp : VolumeDown).bytes();
    for (int p = 0; p < TClassDevice::ProfileCount; ++p) {
        kovrant::rv31::ProfileRecord record = device.Record(p);
        for (int button = 0; button < kovrant::rv31::ButtonCount; ++button)
            std::copy(bytes.begin(), bytes.end(), record.assignedFunction(button).begin());
        record.settings().setBrightness(uint8_t(round % 2 ? 1 : 2));
    }
}

template <typename Sequence>
void timeAgainstFloor(benchmark::State& state, BusBackend backend, Sequence sequence) {
    std::optional<AttachedRv31> rv31;
    try {
        rv31.emplace(backend);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    if (!rv31->attached) {
        state.SkipWithError("the emulated RV31 did not attach");
        return;
    }
    size_t transfers = 0;
    std::chrono::steady_clock::duration spent{};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = rv31->transfers();
        ++round;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool done = sequence(rv31->device, round);
        spent += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        transfers += rv31->transfers() - before;
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("the sequence did not go through");
            return;
        }
    }
    const double runs = double(state.iterations());
    const double floorMs = double(transfers) / runs * TClassDevice::TransferGapMs;
    const double ms = std::chrono::duration<double, std::milli>(spent).count() / runs;
    state.counters["transfers"] = double(transfers) / runs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = ms / floorMs;
}

// As at connect, before the data counts as loaded: the mouse's status answer to command 1
// then sends no preview.
bool fullRead(TClassDevice20XB3& device, int) {
    device.DataLoaded = 0;
    const bool read = device.ReadMouse();
    device.DataLoaded = 1;
    return read;
}

bool writeAllProfiles(TClassDevice20XB3& device, int round) {
    changeEveryPage(device, round);
    return device.WriteMouse(true);
}

void simulatedRead(benchmark::State& state) {
    timeAgainstFloor(state, BusBackend::Simulated, fullRead);
}
void hidrawRead(benchmark::State& state) {
    timeAgainstFloor(state, BusBackend::Hidraw, fullRead);
}
void simulatedWrite(benchmark::State& state) {
    timeAgainstFloor(state, BusBackend::Simulated, writeAllProfiles);
}
void hidrawWrite(benchmark::State& state) {
    timeAgainstFloor(state, BusBackend::Hidraw, writeAllProfiles);
}

} // namespace

BENCHMARK(simulatedRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(simulatedWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(hidrawRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(hidrawWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
