#pragma once

#include "SimMemoryFile.h"
#include "platform/hid/HidBackend.h"
#include "sim/SimDevice.h"

#include <memory>
#include <vector>

namespace kovrant::platform {

// The HID backend over in-process emulators: what `--simulate` runs and what tests
// plug and unplug. Node paths read "sim/<model>".
class SimulatedHidBackend : public HidBackend {
    Q_OBJECT
public:
    using HidBackend::HidBackend;
    ~SimulatedHidBackend() override;

    // Takes the emulator; it is plugged in when plugged is true.
    sim::SimDevice& addDevice(std::unique_ptr<sim::SimDevice> device, bool plugged = true);
    // The emulator of a model name (case-insensitive), or nullptr.
    sim::SimDevice* device(const QString& model) const;

    // Keeps the memory of every emulator added so far that has some in folder, one
    // "<MODEL>.bin" each (see SimMemoryFile): loaded now, saved after every change.
    void keepMemoryIn(const QString& folder, const SimMemoryFile::Report& report);

    // Hot-plug as the bus would report it: changed() follows through the event loop.
    bool plug(const QString& model);
    bool unplug(const QString& model);

    std::vector<HidNodeInfo> enumerate() override;
    std::unique_ptr<HidNode> open(const HidNodeInfo& node, QString& error) override;

private:
    struct Slot {
        std::unique_ptr<sim::SimDevice> device;
        int session = 0; // counts plug-ins, so a replugged device is a new node
        std::unique_ptr<SimMemoryFile> memory; // destroyed before the device it listens to
    };
    Slot* slot(const QString& model) const;
    void announceChange();

    std::vector<std::unique_ptr<Slot>> slots_;
};

} // namespace kovrant::platform
