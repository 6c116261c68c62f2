/*
 * Serves in-process emulators as HID nodes. Each Slot owns an emulator, a plug-in counter and an
 * optional memory file. enumerate() lists only plugged-in slots, with the path "sim/" plus the
 * model and the counter as the instance id. open() finds the slot again from that path and wraps
 * its emulator in a SimulatedHidNode that forwards transfers. addDevice, plug and unplug queue
 * changed() through the event loop.
 */
#include "SimulatedHidBackend.h"

#include <QMetaObject>

#include <atomic>

namespace kovrant::platform {

namespace {

const QString PathPrefix = QStringLiteral("sim/");

class SimulatedHidNode : public HidNode {
public:
    explicit SimulatedHidNode(sim::SimDevice& device)
        : device_(device) {}

    // An emulator holding a request is cut off at the limit, as the kernel cuts off a device.
    int getFeature(std::span<uint8_t> report) override {
        return nodeResult(device_.getFeature(report, FeatureTransferLimit));
    }
    int setFeature(std::span<const uint8_t> report) override {
        return nodeResult(device_.setFeature(report, FeatureTransferLimit));
    }
    int write(std::span<const uint8_t> report) override { return device_.writeOutput(report); }
    // The emulator ends the wait when input arrives or interrupted_ is set.
    int read(std::span<uint8_t> buffer) override { return device_.waitInput(buffer, interrupted_); }
    void interruptRead() override {
        // The flag is set before the wake, so a woken reader sees it.
        interrupted_ = true;
        device_.wakeReaders();
    }

private:
    // Any failure becomes -1: -5 gives -1, while 12 bytes moved stay 12.
    static int nodeResult(int moved) { return moved < 0 ? -1 : moved; }

    sim::SimDevice& device_;
    std::atomic<bool> interrupted_ = false;
};

} // namespace

SimulatedHidBackend::~SimulatedHidBackend() = default;

sim::SimDevice& SimulatedHidBackend::addDevice(std::unique_ptr<sim::SimDevice> device,
                                               bool plugged) {
    auto entry = std::make_unique<Slot>();
    entry->device = std::move(device);
    // An emulator added unplugged keeps session 0 until its first plug makes it 1.
    if (plugged)
        entry->session = 1;
    else
        entry->device->unplug();
    slots_.push_back(std::move(entry));
    announceChange();
    return *slots_.back()->device;
}

// Linear search: the first model matching without regard to case wins, so a later emulator of the
// same name is never found.
SimulatedHidBackend::Slot* SimulatedHidBackend::slot(const QString& model) const {
    for (const auto& entry : slots_)
        if (QString::fromStdString(entry->device->identity().model)
                .compare(model, Qt::CaseInsensitive) == 0)
            return entry.get();
    return nullptr;
}

sim::SimDevice* SimulatedHidBackend::device(const QString& model) const {
    Slot* entry = slot(model);
    return entry ? entry->device.get() : nullptr;
}

void SimulatedHidBackend::keepMemoryIn(const QString& folder, const SimMemoryFile::Report& report) {
    // Skips slots that already have a file, so a second call adds none, and emulators with no
    // memory image.
    for (const auto& entry : slots_)
        if (!entry->memory && !entry->device->memoryImage().empty())
            entry->memory = std::make_unique<SimMemoryFile>(*entry->device, folder, report);
}

bool SimulatedHidBackend::plug(const QString& model) {
    Slot* entry = slot(model);
    if (!entry || entry->device->isPluggedIn())
        return false;
    entry->device->plug();
    // A new session number gives a new instanceId, 1 then 2, so a replugged emulator is a new
    // node.
    ++entry->session;
    announceChange();
    return true;
}

bool SimulatedHidBackend::unplug(const QString& model) {
    Slot* entry = slot(model);
    if (!entry || !entry->device->isPluggedIn())
        return false;
    entry->device->unplug();
    announceChange();
    return true;
}

void SimulatedHidBackend::announceChange() {
    // The signal is posted to the object's event loop, so listeners run after the caller returns,
    // not inside plug or addDevice.
    QMetaObject::invokeMethod(this, &HidBackend::changed, Qt::QueuedConnection);
}

std::vector<HidNodeInfo> SimulatedHidBackend::enumerate() {
    std::vector<HidNodeInfo> nodes;
    for (const auto& entry : slots_) {
        const sim::SimDevice& device = *entry->device;
        if (!device.isPluggedIn())
            continue;
        const sim::SimIdentity& id = device.identity();
        HidNodeInfo info;
        info.path = PathPrefix + QString::fromStdString(id.model);
        info.instanceId = QString::number(entry->session);
        info.vendorId = id.vendorId;
        info.productId = id.productId;
        info.versionNumber = id.versionNumber;
        info.product = QString::fromStdString(id.product);
        info.reportDescriptor = device.reportDescriptor();
        nodes.push_back(std::move(info));
    }
    return nodes;
}

std::unique_ptr<HidNode> SimulatedHidBackend::open(const HidNodeInfo& node, QString& error) {
    // Strips the "sim/" prefix to get the model name back.
    Slot* entry = slot(node.path.mid(PathPrefix.size()));
    if (!entry || !entry->device->isPluggedIn()) {
        error = QStringLiteral("%1 is not plugged in").arg(node.path);
        return nullptr;
    }
    // The node holds a reference to the emulator, which slots_ owns.
    return std::make_unique<SimulatedHidNode>(*entry->device);
}

} // namespace kovrant::platform
