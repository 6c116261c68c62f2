/*
 * Runs device objects against emulators on a fake host's simulated bus. Objects join the host's
 * table first; then plug() gives the backend an emulator whose transfer log is stamped by the host
 * clock, and waits until the host records a new check result. Every wait goes through waitFor,
 * which runs the event loop for at most 5000 ms of real time. Under a ManualClock, settle also
 * moves that clock forward by 1 ms on each loop pass, so attach transfers that wait on the clock
 * can complete.
 */
#include "TransportFixture.h"

#include "device/TClassDevice.h"
#include "sim/SimCatalog.h"

#include <QTest>
#include <QTimer>

namespace kovrant::test {

bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

// With no clock given, the host runs on a SteadyClock, which is real time.
TransportFixture::TransportFixture(std::unique_ptr<TransferClock> clock)
    : host(clock ? std::move(clock) : std::make_unique<SteadyClock>()) {}

TransportFixture::~TransportFixture() {
    objects.clear(); // they check their interfaces in to the host's controller
}

TClassDevice& TransportFixture::addObject(std::unique_ptr<TClassDevice> device) {
    host.addObject(*device);
    objects.push_back(std::move(device));
    return *objects.back();
}

sim::SimDevice& TransportFixture::plug(std::unique_ptr<sim::SimDevice> emulator) {
    emulator->recordTransfers([clock = &host.clock()] { return clock->tickMs(); });
    sim::SimDevice& plugged = host.backend().addDevice(std::move(emulator));
    // The count is taken before the event loop runs, so the attach's check result is the first one
    // added after it.
    const size_t before = host.checkResults().size();
    settle([&] { return host.checkResults().size() > before; });
    return plugged;
}

sim::SimDevice& TransportFixture::plug(const char* model) {
    return plug(sim::createSimDevice(model));
}

void TransportFixture::replug(const char* model) {
    const size_t before = host.checkResults().size();
    ASSERT_TRUE(host.backend().plug(model));
    settle([&] { return host.checkResults().size() > before; });
}

void TransportFixture::unplug(const char* model) {
    const size_t before = host.checkResults().size();
    ASSERT_TRUE(host.backend().unplug(model));
    ASSERT_TRUE(waitFor([&] { return host.checkResults().size() > before; }));
}

void TransportFixture::settle(const std::function<bool()>& condition) {
    QTimer ticker;
    if (ManualClock* clock = manualClock()) {
        QObject::connect(&ticker, &QTimer::timeout, [clock] { clock->advance(1); });
        ticker.start(0);
    }
    ASSERT_TRUE(waitFor(condition)) << "the objects never saw the change";
}

} // namespace kovrant::test
