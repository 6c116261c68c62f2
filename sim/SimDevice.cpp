#include "SimDevice.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kovrant::sim {

SimDevice::SimDevice(SimIdentity identity)
    : identity_(std::move(identity)) {}

int SimDevice::getFeature(std::span<uint8_t> report) {
    int result = -1;
    {
        std::lock_guard lock(mutex_);
        if (pluggedIn_ && !report.empty())
            result = onGetFeature(report);
    }
    notifyInput();
    return result;
}

int SimDevice::setFeature(std::span<const uint8_t> report) {
    int result = -1;
    {
        std::lock_guard lock(mutex_);
        if (pluggedIn_ && !report.empty())
            result = onSetFeature(report);
    }
    notifyInput();
    return result;
}

int SimDevice::writeOutput(std::span<const uint8_t> report) {
    int result = -1;
    {
        std::lock_guard lock(mutex_);
        if (pluggedIn_ && !report.empty())
            result = onOutput(report);
    }
    notifyInput();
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
    inputReady_.wait(lock, [&] { return interrupted || !pluggedIn_ || !input_.empty(); });
    if (interrupted)
        return 0;
    if (!pluggedIn_)
        return -1;
    const std::vector<uint8_t> report = std::move(input_.front());
    input_.pop_front();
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
    input_.clear();
}

void SimDevice::unplug() {
    std::lock_guard lock(mutex_);
    pluggedIn_ = false;
    input_.clear();
    inputReady_.notify_all();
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
    if (!pluggedIn_)
        return;
    input_.push_back(std::move(report));
    ++unnotified_;
    inputReady_.notify_all();
}

void SimDevice::notifyInput() {
    std::function<void()> listener;
    size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        listener = inputListener_;
        count = std::exchange(unnotified_, 0);
    }
    if (listener)
        for (size_t i = 0; i < count; ++i)
            listener();
}

} // namespace kovrant::sim
