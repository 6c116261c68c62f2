// clang-format off
// GLib's headers name a member "signals", which Qt defines as a keyword: GLib goes first.
#include "UmockdevHidBus.h"
// clang-format on

#include "Rv31Bus.h"

#include "hid/hidraw/HidrawBackend.h"
#include "hid/simulated/SimulatedHidBackend.h"

namespace kovrant::test {
namespace {

// The raw pointer is taken before ownership moves into backend_. That way plug and unplug still
// reach the simulated backend after takeBackend has handed it to the controller.
class SimulatedRv31Bus : public Rv31Bus {
public:
    SimulatedRv31Bus() {
        auto backend = std::make_unique<platform::SimulatedHidBackend>();
        simulated_ = backend.get();
        backend_ = std::move(backend);
    }
    void plug(std::unique_ptr<sim::Rv31Emulator> mouse) override {
        simulated_->addDevice(std::move(mouse));
    }
    // Reports whatever the simulated backend answers when asked to drop the device named "RV31".
    bool unplug() override { return simulated_->unplug("RV31"); }

private:
    platform::SimulatedHidBackend* simulated_;
};

class HidrawRv31Bus : public Rv31Bus {
public:
    HidrawRv31Bus() { backend_ = std::make_unique<platform::HidrawBackend>(); }
    void plug(std::unique_ptr<sim::Rv31Emulator> mouse) override {
        // Keeps the node the test bed returns, so that unplug can pull it later. A second plug
        // replaces the kept node.
        node_ = &bed_.plug(std::move(mouse));
    }
    // Answers false when nothing was plugged or the node is already out, so a repeated unplug
    // reports false.
    bool unplug() override {
        if (!node_ || !node_->isPluggedIn())
            return false;
        node_->unplug();
        return true;
    }

private:
    UmockdevHidBus bed_;
    EmulatedHidraw* node_ = nullptr;
};

} // namespace

// Any value other than Hidraw gives the simulated bus.
std::unique_ptr<Rv31Bus> Rv31Bus::create(Rv31Backend backend) {
    if (backend == Rv31Backend::Hidraw)
        return std::make_unique<HidrawRv31Bus>();
    return std::make_unique<SimulatedRv31Bus>();
}

} // namespace kovrant::test
