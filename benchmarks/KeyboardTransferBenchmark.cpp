// Each keyboard object's two long sequences against its emulated keyboard, on the real
// clock: the read of every profile at attach (RV62: 75 read windows, per profile the
// settings block, the key colours and thirteen 2048-byte windows of key pages; RV84s: 155,
// with twenty-nine 1024-byte windows) and a write in which everything of all five profiles
// changed (RV62: 120 memory sets, per profile a unit announcement and a write for each
// block, and seven key-page units in thirteen pieces; RV84s: 205, eight units in
// twenty-nine pieces). Each is run once per model and reported beside its floor, the transfers the
// keyboard saw (counted from the emulator's log) times the 2 ms gap the object keeps between
// transfers, as the ratio time / floor. Runs on the simulated backend and on the hidraw backend
// serving a umockdev bus, so it must run under umockdev-wrapper. Both sequences also save the five
// profiles, flushed to disk, into a configuration folder under $TMPDIR: run with TMPDIR
// on a tmpfs to time the transfers alone.
#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "devices/keyboard/rv84/TClassDeviceTVR.h"
#include "macro/FunctionCatalogue.h"
#include "tests/devices/keyboard/KeyboardRig.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>

namespace {

using kovrant::KeyboardDevice;
using kovrant::TClassDevice;
using kovrant::sim::SimTransfer;
using kovrant::sim::SimTransferKind;
using kovrant::test::BusBackend;
using kovrant::test::ProtocolBus;
using kovrant::test::ProtocolHost;

// Two catalogue entries every key alternates between, so every key page differs each time.
constexpr int VolumeUp = 21;
constexpr int VolumeDown = 22;
constexpr size_t FunctionOffset = 41; // of the function record in an assignment
constexpr uint8_t ReadWindowReport = 0x40;
constexpr uint8_t FirstMemoryReport = 0x42; // 0x42 to 0x46 write or announce memory
constexpr uint8_t LastMemoryReport = 0x46;

struct Model {
    const char* name;
    kovrant::test::MakeKeyboard make;
};
const Model Models[] = {
    {"RV62", kovrant::test::makeKeyboard<kovrant::TClassDevice20QPL>},
    {"RV84", kovrant::test::makeKeyboard<kovrant::TClassDeviceTVR>},
    {"RV84-1", kovrant::test::makeKeyboard<kovrant::TClassDeviceTVR_1>},
    {"RV84-2", kovrant::test::makeKeyboard<kovrant::TClassDeviceTVR_2>},
};

// One keyboard object with its emulated keyboard plugged in, read and loaded.
struct AttachedKeyboard {
    AttachedKeyboard(BusBackend backend, const Model& model)
        : bus(ProtocolBus::create(backend))
        , host(bus->takeBackend())
        , device(model.make(host)) {
        host.addObject(*device);
        auto emulator = kovrant::test::keyboardEmulator(model.name);
        if (!emulator)
            return;
        keyboard = emulator.get();
        keyboard->recordTransfers();
        bus->plug(std::move(emulator));
        attached = QTest::qWaitFor([&] { return device->DataLoaded != 0; }, 10000);
    }

    std::vector<SimTransfer> transfers() const { return keyboard->transfers(); }

    std::unique_ptr<ProtocolBus> bus;
    ProtocolHost host;
    std::unique_ptr<KeyboardDevice> device;
    kovrant::sim::KeyboardEmulator* keyboard = nullptr;
    bool attached = false;
};

// What one sequence asked of the keyboard, from the emulator's log.
struct Counts {
    size_t transfers = 0;
    size_t readWindows = 0;
    size_t memorySets = 0;
};

Counts count(std::span<const SimTransfer> log) {
    Counts counts;
    // The log holds the host's requests only: the keyboard's reports are not recorded.
    for (const SimTransfer& transfer : log) {
        ++counts.transfers;
        if (transfer.kind != SimTransferKind::SetFeature || transfer.bytes.empty())
            continue;
        const uint8_t id = transfer.bytes[0];
        counts.readWindows += id == ReadWindowReport ? 1 : 0;
        counts.memorySets += id >= FirstMemoryReport && id <= LastMemoryReport ? 1 : 0;
    }
    return counts;
}

void changeEverything(KeyboardDevice& device, int round) {
    const auto function =
        kovrant::functions::CatalogueEntry(round % 2 ? VolumeUp : VolumeDown).bytes();
    for (int p = 0; p < TClassDevice::ProfileCount; ++p) {
        const kovrant::keyboard::KeyboardRecord record = device.Record(p);
        for (int slot = 0; slot < device.Model().keySlots; ++slot)
            std::ranges::copy(function, record.assignment(slot).begin() + FunctionOffset);
        record.settings().setCurrentMode(uint8_t(round % 2 ? 3 : 2)); // no profile starts in either
        record.colours().setColour(0, round % 2 ? 0x00FF00 : 0xFF0000);
    }
}

using Sequence = bool (*)(KeyboardDevice& device, int round);

void timeAgainstFloor(benchmark::State& state, BusBackend backend, const Model& model,
                      Sequence sequence) {
    std::optional<AttachedKeyboard> keyboard;
    try {
        keyboard.emplace(backend, model);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    if (!keyboard->attached) {
        state.SkipWithError("the emulated keyboard did not attach");
        return;
    }
    Counts counts;
    std::chrono::steady_clock::duration spent{};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = keyboard->transfers().size();
        ++round;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool done = sequence(*keyboard->device, round);
        spent += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        const std::vector<SimTransfer> log = keyboard->transfers();
        const Counts these = count(std::span(log).subspan(before));
        counts.transfers += these.transfers;
        counts.readWindows += these.readWindows;
        counts.memorySets += these.memorySets;
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("the sequence did not go through");
            return;
        }
    }
    const double runs = double(state.iterations());
    const double floorMs = double(counts.transfers) / runs * TClassDevice::TransferGapMs;
    const double ms = std::chrono::duration<double, std::milli>(spent).count() / runs;
    state.counters["transfers"] = double(counts.transfers) / runs;
    state.counters["windows"] = double(counts.readWindows) / runs;
    state.counters["sets"] = double(counts.memorySets) / runs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = ms / floorMs;
}

bool fullRead(KeyboardDevice& device, int) {
    return device.ReadKeyboard(-1);
}

bool writeEverything(KeyboardDevice& device, int round) {
    changeEverything(device, round);
    return device.WriteKeyboard(true);
}

// "simulated/RV84/read", "hidraw/RV84/write"...: each model's read and write on each bus.
const bool Registered = [] {
    const std::pair<const char*, BusBackend> buses[] = {{"simulated", BusBackend::Simulated},
                                                        {"hidraw", BusBackend::Hidraw}};
    const std::pair<const char*, Sequence> sequences[] = {{"read", fullRead},
                                                          {"write", writeEverything}};
    for (const auto& [bus, backend] : buses)
        for (const Model& model : Models)
            for (const auto& [what, sequence] : sequences)
                benchmark::RegisterBenchmark(
                    (std::string(bus) + '/' + model.name + '/' + what).c_str(),
                    [backend, &model, sequence](benchmark::State& state) {
                        timeAgainstFloor(state, backend, model, sequence);
                    })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(1);
    return true;
}();

} // namespace
