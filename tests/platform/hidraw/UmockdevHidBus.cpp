/*
 * Creates a umockdev test bed, refusing to run outside umockdev-wrapper, and keeps every emulated
 * hidraw device plugged into it alive for as long as the bus exists.
 */
#include "UmockdevHidBus.h"

#include <stdexcept>

namespace kovrant::test {

UmockdevHidBus::UmockdevHidBus()
    : testbed_(umockdev_testbed_new()) {
    if (!umockdev_in_mock_environment())
        throw std::runtime_error("run this under umockdev-wrapper");
}

UmockdevHidBus::~UmockdevHidBus() = default;

EmulatedHidraw& UmockdevHidBus::plug(std::unique_ptr<sim::SimDevice> device,
                                     HidTransport transport) {
    // Numbers follow plug order, 0 for the first device; the vector holds pointers, so references
    // returned earlier survive its growth.
    const int number = int(devices_.size());
    devices_.push_back(
        std::make_unique<EmulatedHidraw>(*this, number, std::move(device), transport));
    return *devices_.back();
}

std::string UmockdevHidBus::rootDir() const {
    GCharPtr root(umockdev_testbed_get_root_dir(testbed_.get()));
    return root.get();
}

} // namespace kovrant::test
