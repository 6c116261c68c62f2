// clang-format off
// GLib's headers name a member "signals", which Qt defines as a keyword: GLib goes first.
#include "tests/platform/hidraw/UmockdevHidBus.h"
// clang-format on

#include "ProtocolBus.h"

#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"

#include <QString>

namespace kovrant::test {
namespace {

// The raw pointer is kept before ownership moves into backend_, because takeBackend() later hands
// the backend to the controller while plug and unplug still need it.
class SimulatedBus : public ProtocolBus {
public:
    SimulatedBus() {
        auto backend = std::make_unique<platform::SimulatedHidBackend>();
        simulated_ = backend.get();
        backend_ = std::move(backend);
    }
    void plug(std::unique_ptr<sim::SimDevice> device) override {
        model_ = QString::fromStdString(device->identity().model);
        simulated_->addDevice(std::move(device));
    }
    // Pulls the device by the model of the last one plugged; before any plug, model_ is empty and
    // the call returns false.
    bool unplug() override { return !model_.isEmpty() && simulated_->unplug(model_); }

private:
    platform::SimulatedHidBackend* simulated_;
    QString model_;
};

class HidrawBus : public ProtocolBus {
public:
    HidrawBus() { backend_ = std::make_unique<platform::HidrawBackend>(); }
    void plug(std::unique_ptr<sim::SimDevice> device) override {
        node_ = &bed_.plug(std::move(device));
    }
    // Returns false when nothing was plugged or the node is already out, so a second unplug
    // reports that no device is there.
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

std::unique_ptr<ProtocolBus> ProtocolBus::create(BusBackend backend) {
    if (backend == BusBackend::Hidraw)
        return std::make_unique<HidrawBus>();
    return std::make_unique<SimulatedBus>();
}

} // namespace kovrant::test
