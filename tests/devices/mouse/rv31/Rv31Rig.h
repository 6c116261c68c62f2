#pragma once

#include "DevicePointerSettings.h"
#include "FakeDeviceHost.h"
#include "MacroStore.h"
#include "TClassDevice20XB3.h"
#include "rv31/Rv31Emulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovrant::test {

// The program around one RV31 object on the simulated bus: a macro library, the
// pointer settings the profiles hand out, and a main window that can be "visible".
class Rv31Host : public FakeDeviceHost {
public:
    Rv31Host();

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
    Rv31Test();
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

    Rv31Host host;
    sim::Rv31Emulator* emulator = nullptr;
    std::unique_ptr<sim::Rv31Emulator> pending = std::make_unique<sim::Rv31Emulator>();
    std::unique_ptr<TClassDevice20XB3> device;
    size_t logStart = 0;
};

} // namespace kovrant::test
