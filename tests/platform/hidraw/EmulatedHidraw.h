#pragma once

#include "GLibHandles.h"
#include "PseudoTerminal.h"
#include "sim/SimDevice.h"

#include <sys/types.h>
#include <umockdev.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kovrant::test {

class UmockdevHidBus;

// USB devices sit below a USB device and interface that carry the identity attributes;
// Bluetooth ones below a link that carries none.
enum class HidTransport { Usb, Bluetooth };

// How a device leaves the bus.
struct HidrawUnplug {
    // Off for a bus whose uevents get lost: only the node's hang-up tells of it.
    bool sendUevents = true;
    // Runs after the remove uevents went out and before the device leaves sysfs: the
    // kernel orders them so, and udev may deliver the event in between.
    std::function<void()> betweenUeventAndSysfs;
};

// One emulated device with one HID interface and its hidraw node, answered by the
// firmware of a SimDevice. The node's ioctls, reads and writes reach this object on
// umockdev's handler thread (a feature request the device holds waits on a thread of its
// own); polling the node works on the pseudo-terminal behind it,
// which is readable exactly while input reports wait to be read.
class EmulatedHidraw {
public:
    EmulatedHidraw(UmockdevHidBus& bus, int number, std::unique_ptr<sim::SimDevice> device,
                   HidTransport transport);
    ~EmulatedHidraw();
    EmulatedHidraw(const EmulatedHidraw&) = delete;
    EmulatedHidraw& operator=(const EmulatedHidraw&) = delete;

    sim::SimDevice& device() { return *device_; }
    const std::string& devNode() const { return devNode_; }
    // The sysfs path of the HID device, which the backend reports as the instance id.
    std::string hidSysPath() const;
    bool isPluggedIn() const;

    // As the cable does: sysfs entries, node and uevents appear or go; a reader of the
    // old node sees it hang up, and descriptors opened before the unplug fail from then on.
    void plug();
    void unplug(const HidrawUnplug& how = {});
    // Permission bits of the node as access() sees them.
    void setNodeMode(mode_t mode);

private:
    static void onClientConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
    static gboolean onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
    static gboolean onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);

    void attachHandler();
    std::vector<GCharPtr> addTransportEntries();
    void addSysfsEntries(dev_t nodeNumber);
    void removeSysfsEntries();
    bool servesClient(UMockdevIoctlClient* client);
    void serveIoctl(UMockdevIoctlClient* client);
    void transferFeature(UMockdevIoctlClient* client, UMockdevIoctlData& buffer, size_t size,
                         sim::SimTransferKind kind);
    void holdFeatureTransfer(UMockdevIoctlClient* client, GObjectPtr<UMockdevIoctlData> buffer,
                             size_t size, sim::SimTransferKind kind);
    void serveRead(UMockdevIoctlClient* client);
    void serveWrite(UMockdevIoctlClient* client);
    void collectInput();
    std::optional<std::vector<uint8_t>> nextInput();

    UmockdevHidBus& bus_;
    const int number_;
    const HidTransport transport_;
    const std::string devNode_;
    std::unique_ptr<sim::SimDevice> device_;
    GObjectPtr<UMockdevIoctlBase> handler_;
    std::vector<GCharPtr> sysfsChain_; // root first: transport devices, hid, hidraw

    // Shared with the handler thread and with threads that queue input.
    mutable std::mutex mutex_;
    std::optional<PseudoTerminal> terminal_; // set while plugged in
    unsigned session_ = 0;                   // counts plug-ins; clients are tagged with theirs
    std::deque<std::vector<uint8_t>> input_;
    bool readable_ = false;
    std::vector<std::thread> heldTransfers_; // joined at destruction; unplugging ends them
};

} // namespace kovrant::test
