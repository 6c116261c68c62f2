/*
 * Keeps a list of device nodes in step with the backend, turns each node into one interface per
 * top-level collection, lends interfaces out and routes input reports to them. Backend change
 * signals and reader failures both lead to enumerate(), which compares the backend's list with
 * nodes_ and signals removals before arrivals. A node is opened on check-out and closed once none
 * of its interfaces is lent; unplugged nodes with lent interfaces wait in removed_ until check-in.
 * Readers hand reports back through queued calls, so routing runs on the controller's thread.
 */
#include "HidController.h"

#include "HidNodeConnection.h"
#include "HidReportDescriptor.h"

#include <QMetaObject>
#include <QStringList>

#include <algorithm>

namespace kovrant::platform {

namespace {

// The path alone is not enough: a reused path with a new instance id counts as another node, so
// the old one is unplugged and the new one added.
bool sameNode(const HidNodeInfo& a, const HidNodeInfo& b) {
    return a.path == b.path && a.instanceId == b.instanceId;
}

// Sizes the reader buffer: the largest input length among the interfaces, at least 64, plus one;
// lengths 9 and 65 give 66.
size_t longestInputReport(const HidNodeConnection& node) {
    size_t longest = 64;
    for (const auto& device : node.interfaces)
        longest = std::max<size_t>(longest, device->caps().inputReportLength);
    return longest + 1;
}

} // namespace

HidController::HidController(std::unique_ptr<HidBackend> backend, QObject* parent)
    : QObject(parent)
    , backend_(std::move(backend)) {
    connect(backend_.get(), &HidBackend::changed, this, &HidController::enumerate);
}

HidController::~HidController() {
    // Readers must stop before the nodes, and the nodes before the backend.
    nodes_.clear();
    removed_.clear();
}

void HidController::enumerate() {
    if (enumerating_) {
        // A handler ran a nested event loop that reported another change; the pass
        // under way repeats once it is done, so the change is not lost.
        rescan_ = true;
        return;
    }
    // Changes from every repeated pass are accumulated, so one call emits deviceChange at most
    // once.
    enumerating_ = true;
    bool changed = false;
    do {
        rescan_ = false;
        changed |= syncWithBackend();
    } while (rescan_);
    enumerating_ = false;
    if (changed)
        emit deviceChange();
}

bool HidController::syncWithBackend() {
    const std::vector<HidNodeInfo> present = backend_->enumerate();
    bool changed = false;
    for (auto it = nodes_.begin(); it != nodes_.end();) {
        const bool stillThere = std::any_of(present.begin(), present.end(), [&](const auto& info) {
            return sameNode(info, (*it)->info);
        });
        if (stillThere) {
            ++it;
            continue;
        }
        const std::shared_ptr<HidNodeConnection> node = *it;
        it = nodes_.erase(it);
        unplugNode(node);
        changed = true;
    }
    for (const HidNodeInfo& info : present) {
        const bool known = std::any_of(nodes_.begin(), nodes_.end(), [&](const auto& node) {
            return sameNode(info, node->info);
        });
        if (known)
            continue;
        const auto node = addNode(info);
        for (const auto& device : node->interfaces)
            emit deviceArrival(device.get());
        changed = true;
    }
    return changed;
}

std::shared_ptr<HidNodeConnection> HidController::addNode(const HidNodeInfo& info) {
    auto node = std::make_shared<HidNodeConnection>(*backend_, info);
    HidDescriptorLayout layout = parseReportDescriptor(info.reportDescriptor);
    if (!layout.ok()) {
        node->lastError = QStringLiteral("unreadable report descriptor: %1")
                              .arg(QString::fromStdString(layout.error));
        node->descriptorWarning = node->lastError;
        layout.collections.assign(1, HidCaps{}); // still listed, matched by nobody
    } else if (!layout.oddities.empty()) {
        QStringList oddities;
        for (const std::string& oddity : layout.oddities)
            oddities << QString::fromStdString(oddity);
        node->descriptorWarning =
            QStringLiteral("odd report descriptor: %1").arg(oddities.join(QStringLiteral("; ")));
    }
    // usesReportIds is node-wide: one nonzero id in any collection or report type makes routeInput
    // strip the first byte of every input report.
    for (const HidCaps& caps : layout.collections)
        for (const auto* ids :
             {&caps.inputReportIds, &caps.outputReportIds, &caps.featureReportIds})
            node->usesReportIds |=
                std::any_of(ids->begin(), ids->end(), [](uint8_t id) { return id != 0; });
    const bool several = layout.collections.size() > 1;
    for (size_t i = 0; i < layout.collections.size(); ++i) {
        // With several collections each interface gets the node path suffixed by its index (#0,
        // #1, ...); a single collection keeps the node path itself.
        QString path = several ? QStringLiteral("%1#%2").arg(info.path).arg(i) : info.path;
        node->interfaces.push_back(
            std::make_unique<HidDevice>(*node, std::move(path), layout.collections[i]));
    }
    nodes_.push_back(node);
    return node;
}

void HidController::unplugNode(const std::shared_ptr<HidNodeConnection>& node) {
    // Cleared before close() so later transfers on a lent interface fail in ensureOpen with an
    // unplugged message instead of reopening the node.
    node->pluggedIn = false;
    node->close();
    for (const auto& device : node->interfaces)
        emit deviceRemoval(device.get());
    // Free interfaces are destroyed right after their removal signal; lent ones survive with their
    // node in removed_ until checkIn erases them.
    std::erase_if(node->interfaces, [](const auto& device) { return !device->isCheckedOut(); });
    if (!node->interfaces.empty())
        removed_.push_back(node);
}

std::vector<HidDevice*> HidController::devices() const {
    std::vector<HidDevice*> result;
    for (const auto& node : nodes_)
        for (const auto& device : node->interfaces)
            result.push_back(device.get());
    return result;
}

HidDevice* HidController::checkOutByCallback(const MatchCallback& match) {
    HidDevice* lent = nullptr;
    // The match may run nested event processing, which can unplug a node and destroy its
    // free interfaces: walk a snapshot of the nodes by index, and after each match touch
    // the offered interface only if its node is still plugged in.
    const auto snapshot = nodes_;
    for (const auto& node : snapshot) {
        for (size_t i = 0; !lent && node->pluggedIn && i < node->interfaces.size(); ++i) {
            HidDevice* device = node->interfaces[i].get();
            if (device->isCheckedOut() || !match(*device))
                continue;
            // Checked again because match may have run events that unplugged the node or lent this
            // interface; if opening fails the next interface is tried.
            if (!node->pluggedIn || device->isCheckedOut() || !node->ensureOpen())
                continue;
            device->checkedOut_ = true;
            startReading(node);
            lent = device;
        }
    }
    // Transfers made by match on free interfaces may have opened nodes; nodes with nothing lent
    // are closed again.
    closeIdleNodes();
    return lent;
}

void HidController::checkIn(HidDevice* device) {
    if (!device || !device->checkedOut_)
        return;
    device->checkedOut_ = false;
    closeIdleNodes();
    for (auto it = removed_.begin(); it != removed_.end();) {
        std::erase_if((*it)->interfaces, [&](const auto& owned) { return owned.get() == device; });
        it = (*it)->interfaces.empty() ? removed_.erase(it) : std::next(it);
    }
}

void HidController::startReading(const std::shared_ptr<HidNodeConnection>& node) {
    if (node->reader)
        return;
    // Both callbacks run on the reader thread and only queue work onto the controller's thread;
    // the weak pointer lets a queued report be dropped if the node is gone by then.
    std::weak_ptr<HidNodeConnection> weak = node;
    node->reader = std::make_unique<HidNodeReader>(
        *node->handle, longestInputReport(*node),
        [this, weak](QByteArray report) {
            QMetaObject::invokeMethod(
                this,
                [this, weak, report = std::move(report)] {
                    if (auto alive = weak.lock())
                        routeInput(*alive, report);
                },
                Qt::QueuedConnection);
        },
        [this] {
            // A failed read is taken as a possible unplug and triggers a fresh enumeration on the
            // controller's thread.
            QMetaObject::invokeMethod(this, &HidController::enumerate, Qt::QueuedConnection);
        });
}

void HidController::routeInput(HidNodeConnection& node, const QByteArray& report) {
    if (!node.pluggedIn || report.isEmpty())
        return;
    // Example: with report ids, bytes 03 AA BB route as id 3 with data AA BB; without ids all
    // bytes route as id 0.
    const uint8_t reportId = node.usesReportIds ? uint8_t(report[0]) : 0;
    const QByteArray data = node.usesReportIds ? report.mid(1) : report;
    for (const auto& device : node.interfaces) {
        const auto& ids = device->caps().inputReportIds;
        // Only the first lent interface listing the id receives the report; reports for free
        // interfaces or unlisted ids are dropped.
        if (!device->isCheckedOut() || std::find(ids.begin(), ids.end(), reportId) == ids.end())
            continue;
        emit deviceData(device.get(), reportId, data);
        return;
    }
}

void HidController::closeIdleNodes() {
    for (const auto& node : nodes_)
        if (!node->anyCheckedOut())
            node->close();
}

} // namespace kovrant::platform
