/*
 * Emulates a Linux hidraw node inside a umockdev testbed and answers its ioctls, reads and writes
 * from a SimDevice's firmware. The constructor attaches one handler to the node path and then
 * plugs in. Plugging opens a pseudo-terminal, bumps the session count, creates transport, hid and
 * hidraw sysfs entries root first with a /dev symlink to the terminal, and sends add uevents.
 * Unplugging hangs the terminal up, bumps the session again, sends remove uevents leaf first and
 * deletes the entries. Clients are tagged with the session current when they connect, and requests
 * from older sessions fail. Input flows device → collectInput → input_, mirrored by the terminal's
 * readability so pollers wake.
 */
#include "EmulatedHidraw.h"

#include "UmockdevHidBus.h"

#include <linux/hidraw.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace kovrant::test {

namespace {

// Key under which each client object carries the session it connected in.
constexpr const char* SessionKey = "kovrant-session";

// usbhid sends a feature request as a control transfer with the USB core's timeout
// (USB_CTRL_GET_TIMEOUT, USB_CTRL_SET_TIMEOUT) and fails it with ETIMEDOUT after that.
constexpr std::chrono::milliseconds ControlTransferTimeout{5000};

// Masked to 16 bits and printed as four lowercase digits: 0x12AB gives "12ab", 0x12345 gives
// "2345".
std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

// Uppercase and zero-padded to the given width, with no masking: upperHex(0x1A, 4) gives "001A".
std::string upperHex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Every request ends here; a result of -1 goes with the errno in error.
void complete(UMockdevIoctlClient* client, long result, int error = 0) {
    umockdev_ioctl_client_complete(client, result, error);
}

// The client's buffer behind the ioctl argument, copied here and written back on completion.
GObjectPtr<UMockdevIoctlData> clientBuffer(UMockdevIoctlClient* client, size_t size) {
    GError* error = nullptr;
    UMockdevIoctlData* data =
        umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, &error);
    GErrorPtr owned(error);
    return GObjectPtr<UMockdevIoctlData>(data);
}

} // namespace

EmulatedHidraw::EmulatedHidraw(UmockdevHidBus& bus, int number,
                               std::unique_ptr<sim::SimDevice> device, HidTransport transport)
    : bus_(bus)
    , number_(number)
    , transport_(transport)
    , devNode_("/dev/hidraw" + std::to_string(number))
    , device_(std::move(device)) {
    // collectInput runs on whatever thread the firmware queues input from.
    device_->setInputListener([this] { collectInput(); });
    // Attached before plug(), so the node is answered from the moment it appears.
    attachHandler();
    plug();
}

EmulatedHidraw::~EmulatedHidraw() {
    // Unplugging first makes every held transfer end and its client fail the session check.
    if (isPluggedIn())
        unplug(); // ends every hold
    // Threads are taken out under the lock but joined outside it, because transferFeature takes
    // mutex_ through servesClient and would deadlock.
    std::vector<std::thread> held;
    {
        std::lock_guard lock(mutex_);
        held.swap(heldTransfers_);
    }
    for (std::thread& transfer : held)
        transfer.join();
    device_->setInputListener(nullptr);
    // Disconnects this object's signal handlers before it is destroyed, so they cannot call into
    // it afterwards.
    g_signal_handlers_disconnect_by_data(handler_.get(), this);
    umockdev_testbed_detach_ioctl(bus_.testbed(), devNode_.c_str(), nullptr);
}

// One handler serves the node path for the bed's lifetime: a client that opened an earlier
// session must keep getting answers (errors), or the preload aborts the client process.
void EmulatedHidraw::attachHandler() {
    // Created once and kept even across unplugs, per the comment above.
    handler_.reset(umockdev_ioctl_base_new());
    g_signal_connect(handler_.get(), "client-connected", G_CALLBACK(onClientConnected), this);
    g_signal_connect(handler_.get(), "handle-ioctl", G_CALLBACK(onIoctl), this);
    g_signal_connect(handler_.get(), "handle-read", G_CALLBACK(onRead), this);
    g_signal_connect(handler_.get(), "handle-write", G_CALLBACK(onWrite), this);
    GError* error = nullptr;
    // A failure throws from the constructor, before anything is plugged.
    if (!umockdev_testbed_attach_ioctl(bus_.testbed(), devNode_.c_str(), handler_.get(), &error)) {
        GErrorPtr owned(error);
        throw std::runtime_error("cannot attach ioctl handler to " + devNode_ + ": " +
                                 (error ? error->message : "?"));
    }
}

std::string EmulatedHidraw::hidSysPath() const {
    std::lock_guard lock(mutex_);
    // The chain ends with hid and then hidraw, so the second-to-last entry is the HID device. When
    // unplugged the chain is empty and this returns "".
    return sysfsChain_.size() >= 2 ? sysfsChain_[sysfsChain_.size() - 2].get() : std::string();
}

bool EmulatedHidraw::isPluggedIn() const {
    std::lock_guard lock(mutex_);
    // Being plugged in is defined by the terminal existing.
    return terminal_.has_value();
}

void EmulatedHidraw::plug() {
    dev_t nodeNumber = 0;
    {
        std::lock_guard lock(mutex_);
        // Plugging twice does nothing.
        if (terminal_)
            return;
        terminal_.emplace();
        // Clients tagged with an earlier session, including those that connected while unplugged,
        // get errors from now on.
        ++session_;
        input_.clear();
        readable_ = false;
        // Read under the lock. Sysfs work runs outside it, because addSysfsEntries takes mutex_
        // itself.
        nodeNumber = terminal_->deviceNumber();
    }
    device_->plug();
    addSysfsEntries(nodeNumber);
    UMockdevTestbed* bed = bus_.testbed();
    // Add uevents go out root first, parents before children.
    for (const GCharPtr& path : sysfsChain_)
        umockdev_testbed_uevent(bed, path.get(), "add");
}

void EmulatedHidraw::unplug(const HidrawUnplug& how) {
    {
        // Hang-up and session bump happen first, under the lock, so concurrent requests fail
        // before sysfs changes.
        std::lock_guard lock(mutex_);
        if (!terminal_)
            return;
        terminal_->hangUp();
        terminal_.reset();
        ++session_; // clients of the old node get errors from now on
        input_.clear();
        readable_ = false;
    }
    // The firmware is told only after the lock is released.
    device_->unplug();
    UMockdevTestbed* bed = bus_.testbed();
    // The kernel announces children first; the uevent carries what sysfs still holds.
    if (how.sendUevents)
        for (auto path = sysfsChain_.rbegin(); path != sysfsChain_.rend(); ++path)
            umockdev_testbed_uevent(bed, path->get(), "remove");
    if (how.betweenUeventAndSysfs)
        how.betweenUeventAndSysfs();
    // The entries leave sysfs only after the remove uevents and the hook, matching the kernel's
    // order.
    removeSysfsEntries();
}

void EmulatedHidraw::setNodeMode(mode_t mode) {
    std::lock_guard lock(mutex_);
    // The node is a symlink to the terminal's slave, so its mode bits decide what access()
    // reports. When unplugged this does nothing.
    if (terminal_ && ::chmod(terminal_->slavePath().c_str(), mode) < 0)
        throw std::runtime_error("cannot chmod " + terminal_->slavePath());
}

// The parents a real bus puts above the HID device, root first.
std::vector<GCharPtr> EmulatedHidraw::addTransportEntries() {
    const sim::SimIdentity& id = device_->identity();
    UMockdevTestbed* bed = bus_.testbed();
    std::vector<GCharPtr> chain;
    if (transport_ == HidTransport::Bluetooth) {
        // Bluetooth gives a single link entry with no identity attributes; number 0 gives
        // "hci0:256".
        const std::string link = "virtual/bluetooth/hci0/hci0:" + std::to_string(256 + number_);
        chain.emplace_back(umockdev_testbed_add_device(bed, "bluetooth", link.c_str(), nullptr,
                                                       nullptr, "DEVTYPE", "link", nullptr));
        return chain;
    }
    // Number 0 gives device usb1/1-1 and interface 1-1:1.0 beneath it.
    const std::string port = "1-" + std::to_string(number_ + 1);
    const std::string vendor = hex4(id.vendorId);
    const std::string product = hex4(id.productId);
    const std::string version = hex4(id.versionNumber);
    // The varargs hold attributes up to the first nullptr, then properties up to the second.
    chain.emplace_back(umockdev_testbed_add_device(
        bed, "usb", ("usb1/" + port).c_str(), nullptr,
        // attributes
        "idVendor", vendor.c_str(), "idProduct", product.c_str(), "bcdDevice", version.c_str(),
        "manufacturer", id.manufacturer.c_str(), "product", id.product.c_str(), nullptr,
        // properties
        "DEVTYPE", "usb_device", "PRODUCT", (vendor + "/" + product + "/" + version).c_str(),
        nullptr));
    // Interface class 03 is the USB HID class.
    chain.emplace_back(umockdev_testbed_add_device(bed, "usb", (port + ":1.0").c_str(),
                                                   chain.back().get(), "bInterfaceClass", "03",
                                                   nullptr, "DEVTYPE", "usb_interface", nullptr));
    return chain;
}

void EmulatedHidraw::addSysfsEntries(dev_t nodeNumber) {
    const sim::SimIdentity& id = device_->identity();
    UMockdevTestbed* bed = bus_.testbed();
    // The bus codes match the kernel's BUS_BLUETOOTH (0x05) and BUS_USB (0x03).
    const std::string busType = transport_ == HidTransport::Bluetooth ? "0005" : "0003";
    const std::string hidName = id.manufacturer + " " + id.product;
    // HID_ID uses eight digits per id: vendor 0x1234, product 0x5678 over USB gives
    // "0003:00001234:00005678".
    const std::string hidId =
        busType + ":" + upperHex(id.vendorId, 8) + ":" + upperHex(id.productId, 8);
    // Each plug takes a new bus sequence number, so the HID device name, e.g.
    // "0003:1234:5678.0001", differs every time.
    const std::string hidDevice = busType + ":" + upperHex(id.vendorId, 4) + ":" +
                                  upperHex(id.productId, 4) + "." +
                                  upperHex(bus_.nextHidSequence(), 4);
    const std::string majorMinor =
        std::to_string(major(nodeNumber)) + ":" + std::to_string(minor(nodeNumber));
    const std::string nodeName = "hidraw" + std::to_string(number_);

    std::vector<GCharPtr> chain = addTransportEntries();
    chain.emplace_back(
        umockdev_testbed_add_device(bed, "hid", hidDevice.c_str(), chain.back().get(), nullptr,
                                    "HID_ID", hidId.c_str(), "HID_NAME", hidName.c_str(), nullptr));
    // Kept in a local so the data pointer stays valid through the call; the const_cast only fits
    // the API's non-const parameter.
    const std::vector<uint8_t> descriptor = device_->reportDescriptor();
    umockdev_testbed_set_attribute_binary(bed, chain.back().get(), "report_descriptor",
                                          const_cast<guint8*>(descriptor.data()),
                                          int(descriptor.size()));
    chain.emplace_back(umockdev_testbed_add_device(
        bed, "hidraw", ("hidraw/" + nodeName).c_str(), chain.back().get(), "dev",
        majorMinor.c_str(), nullptr, "DEVNAME", devNode_.c_str(), "MAJOR",
        std::to_string(major(nodeNumber)).c_str(), "MINOR",
        std::to_string(minor(nodeNumber)).c_str(), nullptr));
    // All adds are checked together, and the chain is stored only after every step has succeeded.
    if (std::any_of(chain.begin(), chain.end(), [](const GCharPtr& path) { return !path; }))
        throw std::runtime_error("cannot add the sysfs entries of " + devNode_);

    // umockdev makes nodes for devices it loads from records only; a symlink into /dev/pts
    // is what its preload takes for an emulated character device.
    const std::string nodePath = bus_.rootDir() + devNode_;
    // terminal_ is read and sysfsChain_ written under the lock, since hidSysPath reads the chain
    // from other threads.
    std::lock_guard lock(mutex_);
    // terminal_ was set by plug() before this call.
    if (::symlink(terminal_->slavePath().c_str(), nodePath.c_str()) < 0)
        throw std::runtime_error("cannot create " + nodePath);
    sysfsChain_ = std::move(chain);
}

void EmulatedHidraw::removeSysfsEntries() {
    // Leaf first: removing a device removes its node and class link, not those of children.
    for (auto path = sysfsChain_.rbegin(); path != sysfsChain_.rend(); ++path)
        umockdev_testbed_remove_device(bus_.testbed(), path->get());
    // Cleared under the lock for hidSysPath's readers.
    std::lock_guard lock(mutex_);
    sysfsChain_.clear();
}

void EmulatedHidraw::onClientConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client,
                                       gpointer self) {
    auto* node = static_cast<EmulatedHidraw*>(self);
    std::lock_guard lock(node->mutex_);
    // A client that opened the node before an unplug keeps its old number and fails servesClient
    // from then on.
    g_object_set_data(G_OBJECT(client), SessionKey, GUINT_TO_POINTER(node->session_));
}

gboolean EmulatedHidraw::onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
    static_cast<EmulatedHidraw*>(self)->serveIoctl(client);
    // Every request is claimed here and answered through complete.
    return TRUE;
}

gboolean EmulatedHidraw::onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
    static_cast<EmulatedHidraw*>(self)->serveRead(client);
    return TRUE;
}

gboolean EmulatedHidraw::onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
    static_cast<EmulatedHidraw*>(self)->serveWrite(client);
    return TRUE;
}

bool EmulatedHidraw::servesClient(UMockdevIoctlClient* client) {
    // An untagged client reads 0, which never matches while plugged, because plug() raises
    // session_ to at least 1.
    const unsigned session = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(client), SessionKey));
    std::lock_guard lock(mutex_);
    return terminal_ && session == session_;
}

// The hidraw ioctls as the kernel answers them; lengths travel in the request number.
void EmulatedHidraw::serveIoctl(UMockdevIoctlClient* client) {
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    // Clients of an earlier session fail before the request is even looked at.
    if (!servesClient(client))
        return complete(client, -1, ENODEV);
    if (_IOC_TYPE(request) != 'H')
        return complete(client, -1, ENOTTY);
    // Request size from the number: HIDIOCGFEATURE(64) gives 64.
    const size_t size = _IOC_SIZE(request);
    const sim::SimIdentity& id = device_->identity();

    switch (_IOC_NR(request)) {
    case _IOC_NR(HIDIOCGRDESCSIZE): {
        auto buffer = clientBuffer(client, sizeof(int));
        if (!buffer)
            return complete(client, -1, EFAULT);
        const int descriptorSize = int(device_->reportDescriptor().size());
        // Only the descriptor's length, as an int.
        std::memcpy(buffer->data, &descriptorSize, sizeof descriptorSize);
        return complete(client, 0);
    }
    case _IOC_NR(HIDIOCGRDESC): {
        auto buffer = clientBuffer(client, sizeof(hidraw_report_descriptor));
        if (!buffer)
            return complete(client, -1, EFAULT);
        auto* out = reinterpret_cast<hidraw_report_descriptor*>(buffer->data);
        const std::vector<uint8_t> descriptor = device_->reportDescriptor();
        // A requested size beyond HID_MAX_DESCRIPTOR_SIZE is refused; otherwise the copy covers
        // the smaller of requested and actual length.
        if (out->size > HID_MAX_DESCRIPTOR_SIZE)
            return complete(client, -1, EINVAL);
        std::memcpy(out->value, descriptor.data(), std::min<size_t>(out->size, descriptor.size()));
        return complete(client, 0);
    }
    case _IOC_NR(HIDIOCGRAWINFO): {
        auto buffer = clientBuffer(client, sizeof(hidraw_devinfo));
        if (!buffer)
            return complete(client, -1, EFAULT);
        // Vendor and product fill hidraw_devinfo's signed 16-bit fields.
        const hidraw_devinfo info{BUS_USB, int16_t(id.vendorId), int16_t(id.productId)};
        std::memcpy(buffer->data, &info, sizeof info);
        return complete(client, 0);
    }
    case _IOC_NR(HIDIOCGRAWNAME(0)): {
        auto buffer = clientBuffer(client, size);
        if (!buffer)
            return complete(client, -1, EFAULT);
        const std::string name = id.manufacturer + " " + id.product;
        // Copies at most size bytes, with the NUL only if it fits, and returns the count: "A B"
        // into 256 bytes returns 4.
        const size_t n = std::min(size, name.size() + 1);
        std::memcpy(buffer->data, name.c_str(), n);
        return complete(client, long(n));
    }
    case _IOC_NR(HIDIOCSFEATURE(0)):
    case _IOC_NR(HIDIOCGFEATURE(0)): {
        auto buffer = clientBuffer(client, size);
        // Size 0 gives EINVAL, and a failed resolve gives EFAULT.
        if (!buffer || size == 0)
            return complete(client, -1, size == 0 ? EINVAL : EFAULT);
        const auto kind = _IOC_NR(request) == _IOC_NR(HIDIOCGFEATURE(0))
                              ? sim::SimTransferKind::GetFeature
                              : sim::SimTransferKind::SetFeature;
        // The first byte is the report id; a positive hold for it moves the transfer onto its own
        // thread.
        if (device_->holdOfNext(kind, buffer->data[0]) > std::chrono::milliseconds::zero())
            return holdFeatureTransfer(client, std::move(buffer), size, kind);
        return transferFeature(client, *buffer, size, kind);
    }
    default:
        return complete(client, -1, ENOTTY);
    }
}

void EmulatedHidraw::transferFeature(UMockdevIoctlClient* client, UMockdevIoctlData& buffer,
                                     size_t size, sim::SimTransferKind kind) {
    // For a get the device fills the client's buffer; for a set it reads it. The buffer goes back
    // to the client on completion.
    const std::span<uint8_t> report(buffer.data, size);
    const int n = kind == sim::SimTransferKind::GetFeature
                      ? device_->getFeature(report, ControlTransferTimeout)
                      : device_->setFeature(report, ControlTransferTimeout);
    // Checked after the transfer, because an unplug may have happened while it ran.
    if (!servesClient(client))
        return complete(client, -1, ENODEV); // unplugged meanwhile
    if (n == sim::SimDevice::TimedOut)
        return complete(client, -1, ETIMEDOUT);
    // Any other negative result gives EPIPE; otherwise the byte count is returned.
    n < 0 ? complete(client, -1, EPIPE) : complete(client, n);
}

// The held request waits on a thread of its own, so that this node's reads and every other
// node are still served meanwhile, as they are while the kernel waits for a device.
void EmulatedHidraw::holdFeatureTransfer(UMockdevIoctlClient* client,
                                         GObjectPtr<UMockdevIoctlData> buffer, size_t size,
                                         sim::SimTransferKind kind) {
    // The extra reference keeps the client alive until the thread's lambda is destroyed.
    GObjectPtr<UMockdevIoctlClient> held(
        static_cast<UMockdevIoctlClient*>(g_object_ref(static_cast<gpointer>(client))));
    std::lock_guard lock(mutex_);
    // The thread starts at once. The lock guards the list that the destructor swaps out.
    heldTransfers_.emplace_back([this, held = std::move(held), buffer = std::move(buffer), size,
                                 kind] { transferFeature(held.get(), *buffer, size, kind); });
}

// Our clients read with O_NONBLOCK; a blocking read would need a deferred completion.
void EmulatedHidraw::serveRead(UMockdevIoctlClient* client) {
    if (!servesClient(client))
        return complete(client, -1, EIO);
    std::optional<std::vector<uint8_t>> report = nextInput();
    if (!report)
        return complete(client, -1, EAGAIN);
    UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
    // A report longer than the reader's buffer is cut; it has already left the queue, so the rest
    // is lost.
    const size_t n = std::min(report->size(), size_t(buffer->data_len));
    std::memcpy(buffer->data, report->data(), n);
    complete(client, long(n));
}

void EmulatedHidraw::serveWrite(UMockdevIoctlClient* client) {
    if (!servesClient(client))
        return complete(client, -1, ENODEV);
    UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
    // An empty write is refused with EINVAL.
    if (buffer->data_len <= 0)
        return complete(client, -1, EINVAL);
    const int n = device_->writeOutput(std::span<const uint8_t>(buffer->data, buffer->data_len));
    n < 0 ? complete(client, -1, EPIPE) : complete(client, n);
}

// Moves reports the firmware queued into the node's own queue, so that the terminal's
// readability and the queue change together under one lock.
void EmulatedHidraw::collectInput() {
    std::lock_guard lock(mutex_);
    // Drains everything the firmware has queued so far.
    while (auto report = device_->takeInput())
        input_.push_back(std::move(*report));
    // The terminal is signalled only on the empty-to-nonempty transition; readable_ stops repeated
    // signals. While unplugged, reports are queued but not signalled.
    if (terminal_ && !input_.empty() && !readable_) {
        terminal_->makeReadable();
        readable_ = true;
    }
}

std::optional<std::vector<uint8_t>> EmulatedHidraw::nextInput() {
    std::lock_guard lock(mutex_);
    // Also takes reports whose listener call has not run yet, so a read never misses queued input.
    while (auto report = device_->takeInput())
        input_.push_back(std::move(*report));
    std::optional<std::vector<uint8_t>> report;
    if (!input_.empty()) {
        report = std::move(input_.front());
        input_.pop_front();
    }
    // A byte written moments ago may not have reached the slave yet and survive this drain;
    // the reader then wakes once more, reads nothing (EAGAIN) and that read drains it.
    if (input_.empty() && terminal_) {
        terminal_->drain();
        readable_ = false;
    }
    return report;
}

} // namespace kovrant::test
