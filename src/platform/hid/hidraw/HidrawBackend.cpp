/*
 * Lists hidraw nodes through libudev and reports when they come and go. The constructor watches a
 * udev monitor, filtered to hidraw, through a QSocketNotifier. Each wakeup drains the queued
 * events, marks removed sysfs paths in removedSysPaths and emits changed() once. enumerate() scans
 * sysfs and skips paths still marked removed. It describes each remaining node from its hid parent
 * and, when there is one, its USB parent, then drops marks the scan no longer needs. open() checks
 * permission before handing the path to HidrawNode.
 */
#include "HidrawBackend.h"

#include "HidrawNode.h"
#include "UdevHandles.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStringList>

#include <unistd.h>

#include <optional>
#include <set>

namespace kovrant::platform {

namespace {

// Gives an empty string when device is null, as it is for a node with no USB parent, or when the
// attribute is missing; surrounding whitespace is dropped.
QString sysattr(udev_device* device, const char* name) {
    const char* value = device ? udev_device_get_sysattr_value(device, name) : nullptr;
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

// HID_ID reads "bus:vendor:product" in hex, e.g. 0003:00003938:00001179.
bool parseHidId(const char* hidId, uint16_t& vendorId, uint16_t& productId) {
    if (!hidId)
        return false;
    // For "0003:00001234:0000ABCD" this gives vendor 0x1234 and product 0xABCD; the bus field is
    // not checked, and any count of fields other than three is refused.
    const QStringList parts = QString::fromLatin1(hidId).split(QLatin1Char(':'));
    if (parts.size() != 3)
        return false;
    bool okVendor = false;
    bool okProduct = false;
    const uint vendor = parts[1].toUInt(&okVendor, 16);
    const uint product = parts[2].toUInt(&okProduct, 16);
    // A field above 16 bits, such as 10000 in hex, is refused rather than cut down to fit
    // uint16_t.
    if (!okVendor || !okProduct || vendor > 0xFFFF || product > 0xFFFF)
        return false;
    vendorId = uint16_t(vendor);
    productId = uint16_t(product);
    return true;
}

// A file that cannot be opened gives an empty descriptor, so the node is still listed rather than
// dropped.
std::vector<uint8_t> readReportDescriptor(const char* hidSysPath) {
    QFile file(QString::fromLocal8Bit(hidSysPath) + QStringLiteral("/report_descriptor"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(4096); // the kernel's HID_MAX_DESCRIPTOR_SIZE
    return {bytes.begin(), bytes.end()};
}

// Gives nullopt when the node has no device file, no hid parent or an unreadable HID_ID; the
// parents udev returns belong to raw and live only as long as raw does.
std::optional<HidNodeInfo> describeNode(udev* context, const char* sysPath) {
    UdevDevicePtr raw(udev_device_new_from_syspath(context, sysPath));
    if (!raw)
        return std::nullopt;
    const char* devNode = udev_device_get_devnode(raw.get());
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(raw.get(), "hid", nullptr);
    if (!devNode || !hid)
        return std::nullopt;
    HidNodeInfo info;
    info.path = QString::fromLocal8Bit(devNode);
    info.instanceId = QString::fromLocal8Bit(udev_device_get_syspath(hid));
    if (!parseHidId(udev_device_get_property_value(hid, "HID_ID"), info.vendorId, info.productId))
        return std::nullopt;
    info.reportDescriptor = readReportDescriptor(udev_device_get_syspath(hid));
    udev_device* usb =
        udev_device_get_parent_with_subsystem_devtype(raw.get(), "usb", "usb_device");
    bool ok = false;
    // bcdDevice is hex, so "0110" reads as 0x0110; with no USB parent or an unreadable value the
    // version is 0.
    const uint version = sysattr(usb, "bcdDevice").toUInt(&ok, 16);
    info.versionNumber = ok ? uint16_t(version) : 0;
    info.product = sysattr(usb, "product");
    // Without a USB product string, the hid device's own name is used.
    if (info.product.isEmpty())
        info.product = QString::fromUtf8(udev_device_get_property_value(hid, "HID_NAME"));
    // Only recorded here: listing a node needs no permission, and open() checks again.
    info.accessible = ::access(devNode, R_OK | W_OK) == 0;
    return info;
}

} // namespace

struct HidrawBackend::Private {
    UdevPtr context{udev_new()};
    UdevMonitorPtr monitor;
    std::unique_ptr<QSocketNotifier> notifier;
    // Nodes udev reported removed. The kernel sends the event before it takes the device
    // out of sysfs, so a scan right after the event may still find the node there.
    std::set<QString> removedSysPaths;

    // Keeps removedSysPaths current from one monitor event; actions other than add and remove
    // leave it alone.
    void noteEvent(udev_device* event);
};

void HidrawBackend::Private::noteEvent(udev_device* event) {
    const char* action = udev_device_get_action(event);
    const char* sysPath = udev_device_get_syspath(event);
    if (!action || !sysPath)
        return;
    if (qstrcmp(action, "remove") == 0)
        removedSysPaths.insert(QString::fromLocal8Bit(sysPath));
    else if (qstrcmp(action, "add") == 0)
        removedSysPaths.erase(QString::fromLocal8Bit(sysPath));
}

HidrawBackend::HidrawBackend(QObject* parent)
    : HidBackend(parent)
    , d(std::make_unique<Private>()) {
    // Without a context there is no monitor, and enumerate() returns nothing.
    if (!d->context)
        return;
    d->monitor.reset(udev_monitor_new_from_netlink(d->context.get(), "udev"));
    if (!d->monitor)
        return;
    // The "udev" source delivers events after udev has run its rules, so a node's permissions are
    // already applied.
    udev_monitor_filter_add_match_subsystem_devtype(d->monitor.get(), "hidraw", nullptr);
    if (udev_monitor_enable_receiving(d->monitor.get()) < 0) {
        // Without a working monitor there is no hot-plug signal, though enumerate() still works.
        d->monitor.reset();
        return;
    }
    // The notifier is declared after the monitor, so it is destroyed first and never watches a
    // closed descriptor.
    d->notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(d->monitor.get()),
                                                    QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, [this] {
        // Drain everything queued; one re-enumeration covers them all.
        bool any = false;
        while (UdevDevicePtr event{udev_monitor_receive_device(d->monitor.get())}) {
            d->noteEvent(event.get());
            any = true;
        }
        if (any)
            emit changed();
    });
}

HidrawBackend::~HidrawBackend() = default;

std::vector<HidNodeInfo> HidrawBackend::enumerate() {
    std::vector<HidNodeInfo> nodes;
    if (!d->context)
        return nodes;
    UdevEnumeratePtr enumeration(udev_enumerate_new(d->context.get()));
    udev_enumerate_add_match_subsystem(enumeration.get(), "hidraw");
    udev_enumerate_scan_devices(enumeration.get());
    std::set<QString> present;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
        const char* sysPath = udev_list_entry_get_name(entry);
        const QString key = QString::fromLocal8Bit(sysPath);
        present.insert(key);
        // udev already reported this node gone, though sysfs still shows it.
        if (d->removedSysPaths.count(key))
            continue;
        if (auto info = describeNode(d->context.get(), sysPath))
            nodes.push_back(std::move(*info));
    }
    // A mark is kept only while sysfs still lists its path: the remove of hidraw3 skips it in this
    // scan, and the first scan that no longer sees hidraw3 erases the mark.
    std::erase_if(d->removedSysPaths, [&](const QString& path) { return !present.count(path); });
    return nodes;
}

std::unique_ptr<HidNode> HidrawBackend::open(const HidNodeInfo& node, QString& error) {
    // A node found inaccessible is checked again, since its permissions may have changed since the
    // scan.
    if (!node.accessible && ::access(node.path.toLocal8Bit().constData(), R_OK | W_OK) != 0) {
        error = QStringLiteral("no permission to open %1; %2").arg(node.path, accessHint());
        return nullptr;
    }
    return HidrawNode::open(node.path, error);
}

QString HidrawBackend::accessHint() const {
    return QStringLiteral(
        "install the udev rule 70-kovrant.rules (see README) and re-plug the device");
}

} // namespace kovrant::platform
