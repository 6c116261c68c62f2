/*
 * Forms the host-facing half of every emulated device. Each host call takes the mutex, logs the
 * request, passes it through fault admission, runs the derived firmware's handler and applies
 * answer faults. Listeners run only after the lock is released. Faults match requests by kind, id
 * and occurrence, counted since setFaults. A held feature request waits on unplugged_, which
 * releases the lock. Handlers queue input that takeInput or waitInput drain. After each host
 * request the memory image is compared with the last known one to decide whether to call the
 * memory listener.
 */
#include "SimDevice.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kovrant::sim {

namespace {

bool contains(const std::vector<uint8_t>& ids, uint8_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Occurrence counts from 1 for each kind and id since the last setFaults.
bool matches(const SimRequestMatch& match, SimTransferKind kind, uint8_t reportId, int occurrence) {
    return match.kind == kind && match.reportId == reportId && match.occurrence == occurrence;
}

} // namespace

SimDevice::SimDevice(SimIdentity identity)
    : identity_(std::move(identity)) {}

int SimDevice::getFeature(std::span<uint8_t> report, std::chrono::milliseconds patience) {
    int result = -1;
    {
        std::unique_lock lock(mutex_);
        // While unplugged, or for an empty buffer, the call answers -1 without logging or
        // counting.
        if (pluggedIn_ && !report.empty()) {
            // The request is logged before admission, so failed and held requests still appear in
            // the record.
            log(SimTransferKind::GetFeature, report);
            if (passFeatureRequest(lock, SimTransferKind::GetFeature, report[0], patience, result))
                result = onGetFeature(report);
            // Answer faults touch only successful answers. For example, a handler result of 8 with
            // featureAnswerBytes set to 3 answers 3.
            if (result >= 0 && faults_.featureAnswerId)
                report[0] = *faults_.featureAnswerId;
            if (result >= 0 && faults_.featureAnswerBytes)
                result = std::min(result, *faults_.featureAnswerBytes);
        }
    }
    // Listeners run after the lock is released, so one may call back into the device: std::mutex
    // is not recursive.
    notifyInput();
    return result;
}

int SimDevice::setFeature(std::span<const uint8_t> report, std::chrono::milliseconds patience) {
    int result = -1;
    bool moved = false;
    {
        std::unique_lock lock(mutex_);
        if (pluggedIn_ && !report.empty()) {
            log(SimTransferKind::SetFeature, report);
            if (passFeatureRequest(lock, SimTransferKind::SetFeature, report[0], patience, result))
                result = onSetFeature(report);
        }
        // The memory check runs while the lock is still held. notifyMemory later calls the
        // listener without it.
        moved = result >= 0 && memoryMoved();
    }
    notifyInput();
    notifyMemory(moved);
    return result;
}

int SimDevice::writeOutput(std::span<const uint8_t> report) {
    int result = -1;
    bool moved = false;
    {
        std::lock_guard lock(mutex_);
        if (pluggedIn_ && !report.empty()) {
            log(SimTransferKind::Output, report);
            // Output requests are counted and may fail or unplug the device. Holds and the per-id
            // feature failure lists do not apply to them.
            if (admit(SimTransferKind::Output, report[0]).admitted)
                result = onOutput(report);
            if (result >= 0 && faults_.outputBytesWritten)
                result = *faults_.outputBytesWritten;
        }
        moved = result >= 0 && memoryMoved();
    }
    notifyInput();
    notifyMemory(moved);
    return result;
}

std::optional<std::vector<uint8_t>> SimDevice::takeInput() {
    std::lock_guard lock(mutex_);
    if (input_.empty())
        return std::nullopt;
    auto report = std::move(input_.front());
    input_.pop_front();
    return report;
}

int SimDevice::waitInput(std::span<uint8_t> buffer, const std::atomic<bool>& interrupted) {
    std::unique_lock lock(mutex_);
    // Interruption is checked before unplugging and before queued input, so wakeReaders wins even
    // when a report is waiting.
    inputReady_.wait(lock, [&] { return interrupted || !pluggedIn_ || !input_.empty(); });
    if (interrupted)
        return 0;
    if (!pluggedIn_)
        return -1;
    const std::vector<uint8_t> report = std::move(input_.front());
    input_.pop_front();
    // A report longer than the buffer is cut, and its remaining bytes are lost.
    const size_t n = std::min(report.size(), buffer.size());
    std::memcpy(buffer.data(), report.data(), n);
    return int(n);
}

void SimDevice::wakeReaders() {
    std::lock_guard lock(mutex_);
    inputReady_.notify_all();
}

void SimDevice::setInputListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    inputListener_ = std::move(listener);
}

void SimDevice::plug() {
    std::lock_guard lock(mutex_);
    pluggedIn_ = true;
    // Plugging drops stale input. Request counts are kept until the next setFaults.
    input_.clear();
}

void SimDevice::unplug() {
    std::lock_guard lock(mutex_);
    goOffBus();
}

// Runs with the lock held. It wakes blocked readers, which then return -1, and ends any feature
// hold at once.
void SimDevice::goOffBus() {
    pluggedIn_ = false;
    input_.clear();
    inputReady_.notify_all();
    unplugged_.notify_all();
}

SimDevice::Admission SimDevice::admit(SimTransferKind kind, uint8_t reportId) {
    // Every request that reaches admission is counted, including ones that then fail or unplug the
    // device.
    const int occurrence = ++requestCounts_[{kind, reportId}];
    const auto matchesThis = [&](const SimRequestMatch& match) {
        return matches(match, kind, reportId, occurrence);
    };
    // unplugAt takes precedence over the failing and held lists.
    if (faults_.unplugAt && matchesThis(*faults_.unplugAt)) {
        goOffBus();
        return {false, {}};
    }
    return {
        std::none_of(faults_.failingRequests.begin(), faults_.failingRequests.end(), matchesThis),
        holdOf(kind, reportId, occurrence)};
}

std::chrono::milliseconds SimDevice::holdOf(SimTransferKind kind, uint8_t reportId,
                                            int occurrence) const {
    // When several holds match, the first in the list wins.
    for (const SimHold& held : faults_.heldRequests)
        if (matches(held.request, kind, reportId, occurrence))
            return held.duration;
    return {};
}

std::chrono::milliseconds SimDevice::holdOfNext(SimTransferKind kind, uint8_t reportId) const {
    std::lock_guard lock(mutex_);
    const auto counted = requestCounts_.find({kind, reportId});
    // The next occurrence is peeked without being counted. After two get-features on id 5, this
    // asks about the third.
    return holdOf(kind, reportId, (counted == requestCounts_.end() ? 0 : counted->second) + 1);
}

bool SimDevice::passFeatureRequest(std::unique_lock<std::mutex>& lock, SimTransferKind kind,
                                   uint8_t reportId, std::chrono::milliseconds patience,
                                   int& result) {
    const Admission admission = admit(kind, reportId);
    if (admission.hold > std::chrono::milliseconds::zero()) {
        // The lock is released while waiting. The wait lasts at most the patience and ends early
        // if the device is unplugged.
        unplugged_.wait_for(lock, std::min(admission.hold, patience), [&] { return !pluggedIn_; });
        if (!pluggedIn_)
            return false;
        // A hold exactly equal to the patience still reaches the firmware. Only a longer hold
        // answers TimedOut.
        if (admission.hold > patience) {
            result = TimedOut;
            return false;
        }
    }
    const std::vector<uint8_t>& failing = kind == SimTransferKind::GetFeature
                                              ? faults_.failingGetFeatures
                                              : faults_.failingSetFeatures;
    // A request that was not admitted answers false and leaves result at -1.
    return admission.admitted && !contains(failing, reportId);
}

bool SimDevice::isPluggedIn() const {
    std::lock_guard lock(mutex_);
    return pluggedIn_;
}

void SimDevice::sendInput(std::vector<uint8_t> report) {
    {
        std::lock_guard lock(mutex_);
        queueInput(std::move(report));
    }
    notifyInput();
}

void SimDevice::queueInput(std::vector<uint8_t> report) {
    // Input sent while unplugged is dropped, never queued.
    if (!pluggedIn_)
        return;
    if (recordingInput_)
        log(SimTransferKind::Input, report);
    input_.push_back(std::move(report));
    // notifyInput calls the listener once for each report counted here.
    ++unnotified_;
    inputReady_.notify_all();
}

void SimDevice::setFaults(SimFaults faults) {
    std::lock_guard lock(mutex_);
    faults_ = std::move(faults);
    // Counts restart so that the occurrences in the new faults count from this call.
    requestCounts_.clear();
}

void SimDevice::recordTransfers(std::function<uint32_t()> tickSource, bool withInput) {
    std::lock_guard lock(mutex_);
    recording_ = true;
    recordingInput_ = withInput;
    tickSource_ = std::move(tickSource);
}

std::vector<SimTransfer> SimDevice::transfers() const {
    std::lock_guard lock(mutex_);
    return transfers_;
}

void SimDevice::log(SimTransferKind kind, std::span<const uint8_t> bytes) {
    if (recording_)
        transfers_.push_back({kind, {bytes.begin(), bytes.end()}, tickSource_ ? tickSource_() : 0});
}

std::vector<uint8_t> SimDevice::memoryImage() const {
    std::lock_guard lock(mutex_);
    return onMemoryImage();
}

// A successful restore becomes the new baseline, so it does not set off a memory notification on
// the next request.
bool SimDevice::restoreMemory(std::span<const uint8_t> image) {
    std::lock_guard lock(mutex_);
    if (!onRestoreMemory(image))
        return false;
    if (memoryListener_)
        knownMemory_ = onMemoryImage();
    return true;
}

void SimDevice::setMemoryListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    memoryListener_ = std::move(listener);
    // The baseline is taken when a listener is set and cleared when it is removed.
    knownMemory_ = memoryListener_ ? onMemoryImage() : std::vector<uint8_t>{};
}

// The whole image is compared after every successful request while a listener is set.
bool SimDevice::memoryMoved() {
    if (!memoryListener_)
        return false;
    std::vector<uint8_t> image = onMemoryImage();
    if (image == knownMemory_)
        return false;
    knownMemory_ = std::move(image);
    return true;
}

void SimDevice::notifyMemory(bool moved) {
    if (!moved)
        return;
    std::function<void()> listener;
    {
        std::lock_guard lock(mutex_);
        listener = memoryListener_;
    }
    if (listener)
        listener();
}

void SimDevice::notifyInput() {
    std::function<void()> listener;
    size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        listener = inputListener_;
        // Taking and resetting the count under the lock means each queued report is notified by
        // exactly one call.
        count = std::exchange(unnotified_, 0);
    }
    if (listener)
        for (size_t i = 0; i < count; ++i)
            listener();
}

std::vector<std::string> describeTransfers(const std::vector<SimTransfer>& transfers,
                                           std::string (*describeOne)(const SimTransfer&)) {
    std::vector<std::string> lines;
    lines.reserve(transfers.size());
    for (const SimTransfer& transfer : transfers)
        lines.push_back(describeOne(transfer));
    return lines;
}

} // namespace kovrant::sim
