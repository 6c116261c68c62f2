#pragma once

#include "DevicePointerSettings.h"
#include "FakeDeviceHost.h"
#include "MacroStore.h"
#include "Rv31Bus.h"
#include "TClassDevice20XB3.h"
#include "rv31/Rv31Emulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovrant::test {

// The program around one RV31 object: a macro library, the pointer settings the
// profiles hand out, and a main window that can be "visible".
class Rv31Host : public FakeDeviceHost {
public:
    explicit Rv31Host(std::unique_ptr<platform::HidBackend> backend);

    bool isMainWindowVisible() const override { return windowVisible; }
    macro::MacroStore* macroStore() override { return &macros; }
    void applyPointerSettings(const DevicePointerSettings& settings) override {
        pointerSettings.push_back(settings);
    }

    bool windowVisible = false;
    macro::MacroStore macros;
    std::vector<DevicePointerSettings> pointerSettings;
};

class Rv31Test : public ::testing::Test {
protected:
    explicit Rv31Test(Rv31Backend backend = Rv31Backend::Simulated);
    ~Rv31Test() override;

    // Plugs the emulator in (already prepared by the test) and waits for the attach.
    void plug();
    void unplug();
    // The transfer log since the last clearLog(), one line per request.
    std::vector<std::string> log() const;
    // Only the lines of the write or read sequence: commands and feature traffic other
    // than previews and the tick.
    std::vector<std::string> sequence() const;
    void clearLog();
    // Sends a status report from the mouse and lets it arrive.
    void sendStatus(const sim::Rv31Emulator::Status& status);

    rv31::ProfileRecord record(int profile) { return device->Record(profile); }

    std::unique_ptr<Rv31Bus> bus; // outlives the host's controller
    Rv31Host host;
    sim::Rv31Emulator* emulator = nullptr;
    std::unique_ptr<sim::Rv31Emulator> pending = std::make_unique<sim::Rv31Emulator>();
    std::unique_ptr<TClassDevice20XB3> device;
    size_t logStart = 0;
};

// The same cases on each backend; the program runs under umockdev-wrapper.
class Rv31OnBus : public Rv31Test, public ::testing::WithParamInterface<Rv31Backend> {
protected:
    Rv31OnBus()
        : Rv31Test(GetParam()) {}
};

std::string backendName(const ::testing::TestParamInfo<Rv31Backend>& info);

} // namespace kovrant::test
