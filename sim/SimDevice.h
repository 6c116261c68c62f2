#pragma once

#include "SimFaults.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kovrant::sim {

struct SimIdentity {
    std::string model; // the name --simulate takes
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
    std::string manufacturer;
    std::string product;
};

// One host request as the device received it: for a get-feature, the request buffer
// (its id and its length); otherwise the bytes sent. An input report is kept as queued.
struct SimTransfer {
    SimTransferKind kind;
    std::vector<uint8_t> bytes;
    uint32_t tick = 0; // of the tick source at arrival; 0 without one
};

// One line per transfer, by a model's own description of one: what its emulator's
// describe() gives for sequence checks.
std::vector<std::string> describeTransfers(const std::vector<SimTransfer>& transfers,
                                           std::string (*describeOne)(const SimTransfer&));

// A device's firmware as seen over HID. Host calls may come from any thread (the UI
// thread, a reader thread, a umockdev handler thread); the device serialises them.
// Buffers are laid out as on hidraw: feature and output reports start with the report
// id (0 without ids); input reports start with their id only when the device uses ids.
class SimDevice {
public:
    explicit SimDevice(SimIdentity identity);
    virtual ~SimDevice() = default;
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    const SimIdentity& identity() const { return identity_; }
    // A bus reads the identity when the device is plugged in: set the version before.
    void setVersionNumber(uint16_t version) { identity_.versionNumber = version; }
    virtual std::vector<uint8_t> reportDescriptor() const = 0;

    // A host that waits for a feature transfer as long as it takes.
    static constexpr std::chrono::milliseconds Unbounded = std::chrono::milliseconds::max();
    // Answered for a held feature request the host stopped waiting for.
    static constexpr int TimedOut = -2;

    // Each answers the bytes moved including the id byte, or -1 as a stalled device does.
    // A feature request the faults hold is answered once its hold is over; when the host's
    // patience is shorter it waits that long and gets TimedOut, the firmware untouched.
    // Unplugging ends a hold at once (-1).
    int getFeature(std::span<uint8_t> report, std::chrono::milliseconds patience = Unbounded);
    int setFeature(std::span<const uint8_t> report, std::chrono::milliseconds patience = Unbounded);
    int writeOutput(std::span<const uint8_t> report);
    // The hold the next feature request of this kind and id will get (zero for none),
    // without counting it: for a transport that must not block while the device holds one.
    std::chrono::milliseconds holdOfNext(SimTransferKind kind, uint8_t reportId) const;

    // Next queued input report, if any.
    std::optional<std::vector<uint8_t>> takeInput();
    // Blocks until a report is queued (answers its length, cut to the buffer), interrupted
    // becomes true after wakeReaders() (0) or the device is unplugged (-1).
    int waitInput(std::span<uint8_t> buffer, const std::atomic<bool>& interrupted);
    void wakeReaders();
    // Called, without the device lock, after each report is queued.
    void setInputListener(std::function<void()> listener);

    // Unplugging drops queued input and fails pending reads; plugging starts afresh.
    void plug();
    void unplug();
    bool isPluggedIn() const;

    // Queues an input report as if the device had sent it on its own.
    void sendInput(std::vector<uint8_t> report);

    void setFaults(SimFaults faults);
    // From now on every host request is kept, stamped with tickSource() when one is
    // given: the host's own clock makes the gaps between requests comparable. With
    // withInput the device's input reports join the same log in order.
    void recordTransfers(std::function<uint32_t()> tickSource = {}, bool withInput = false);
    // The requests kept, in arrival order.
    std::vector<SimTransfer> transfers() const;

    // The memory the firmware keeps while unpowered, as one image: what a state file holds
    // across program runs. Empty for a firmware that keeps nothing.
    std::vector<uint8_t> memoryImage() const;
    // Powers the device up with an image memoryImage() gave; false, memory untouched, when
    // the firmware keeps nothing or the image is not the size it keeps.
    bool restoreMemory(std::span<const uint8_t> image);
    // Called, without the device lock, after each host request that changed the memory
    // image; an empty function stops the calls.
    void setMemoryListener(std::function<void()> listener);

protected:
    virtual int onGetFeature(std::span<uint8_t> report) = 0;
    virtual int onSetFeature(std::span<const uint8_t> report) = 0;
    virtual int onOutput(std::span<const uint8_t> report) = 0;
    // Lock held. A firmware with memory answers its image and takes one of the same size
    // back; the defaults keep nothing.
    virtual std::vector<uint8_t> onMemoryImage() const { return {}; }
    virtual bool onRestoreMemory(std::span<const uint8_t>) { return false; }
    // For handlers, which run with the device lock held.
    void queueInput(std::vector<uint8_t> report);
    const SimFaults& faults() const { return faults_; }
    // For accessors of derived firmware state, which must not run inside a handler.
    std::unique_lock<std::mutex> lockState() const { return std::unique_lock(mutex_); }

private:
    void notifyInput();
    // Lock held: after a host request, whether the memory image moved on from the last one.
    bool memoryMoved();
    void notifyMemory(bool moved);
    // Lock held.
    void log(SimTransferKind kind, std::span<const uint8_t> bytes);
    struct Admission {
        bool admitted;                  // it may reach the firmware
        std::chrono::milliseconds hold; // once it has been held this long
    };
    // Lock held: counts the request and answers whether it may reach the firmware; a
    // request matching unplugAt takes the device off the bus.
    Admission admit(SimTransferKind kind, uint8_t reportId);
    std::chrono::milliseconds holdOf(SimTransferKind kind, uint8_t reportId, int occurrence) const;
    // Lock held, released while a hold lasts: admits a feature request and waits out its
    // hold; answers whether it reaches the firmware, with result set to TimedOut when the
    // host gave up first.
    bool passFeatureRequest(std::unique_lock<std::mutex>& lock, SimTransferKind kind,
                            uint8_t reportId, std::chrono::milliseconds patience, int& result);
    void goOffBus();

    SimIdentity identity_;
    mutable std::mutex mutex_;
    std::condition_variable inputReady_;
    std::condition_variable unplugged_; // ends holds
    std::deque<std::vector<uint8_t>> input_;
    std::function<void()> inputListener_;
    size_t unnotified_ = 0;
    bool pluggedIn_ = true;
    SimFaults faults_;
    std::map<std::pair<SimTransferKind, uint8_t>, int> requestCounts_; // since setFaults()
    bool recording_ = false;
    bool recordingInput_ = false;
    std::function<uint32_t()> tickSource_;
    std::vector<SimTransfer> transfers_;
    std::function<void()> memoryListener_;
    std::vector<uint8_t> knownMemory_; // compared only while a listener is set
};

} // namespace kovrant::sim
