/*
 * Builds the program around one device object for protocol suites. ProtocolHost answers the host's
 * queries from in-memory state: a macro store loaded from the config folder, and a fake desktop
 * session for key repeat and lock keys. ProtocolRig pairs that host with a bus of the chosen
 * backend, creating the bus first and moving its backend into the host, which is why bus is
 * declared before host. plugInto, unplug and deliverInput each note a host counter, cause the
 * change, and then run the event loop until the counter grows, failing the test on timeout.
 */
#include "ProtocolRig.h"

#include "device/TClassDevice.h"
#include "device/TransferClock.h"

#include <QDir>
#include <QTest>

namespace kovrant::test {

ProtocolHost::ProtocolHost(std::unique_ptr<platform::HidBackend> backend)
    : FakeDeviceHost(std::make_unique<SteadyClock>(), std::move(backend))
    , macros(QDir(configFolder()).filePath(QStringLiteral("macro.zel"))) {
    macros.Load(false);
}

KeyRepeatSupport ProtocolHost::keyRepeatSupport() {
    return {session.Supports(platform::KeyboardSetting::RepeatDelay),
            session.Supports(platform::KeyboardSetting::RepeatRate)};
}

std::optional<KeyRepeat> ProtocolHost::currentKeyRepeat() {
    const auto codes = platform::ReadKeyRepeat(session);
    return codes ? std::optional<KeyRepeat>({codes->delay, codes->rate}) : std::nullopt;
}

bool ProtocolHost::setKeyRepeat(const KeyRepeat& repeat) {
    // True only when neither the delay write nor the rate write failed.
    return !platform::ApplyKeyRepeat(session, {repeat.delay, repeat.rate}).AnyFailed();
}

std::optional<LockKeyStates> ProtocolHost::lockKeyStates() {
    const auto keys = platform::ReadLockKeys(session);
    return keys ? std::optional<LockKeyStates>({keys->numLock, keys->capsLock, keys->scrollLock})
                : std::nullopt;
}

ProtocolRig::ProtocolRig(BusBackend backend)
    : bus(ProtocolBus::create(backend))
    , host(bus->takeBackend()) {}

void ProtocolRig::plugInto(std::unique_ptr<sim::SimDevice> emulator, TClassDevice& object) {
    const size_t before = host.checkResults().size();
    bus->plug(std::move(emulator));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.checkResults().size() > before; }, 10000));
    ASSERT_TRUE(object.DataLoaded);
}

void ProtocolRig::unplug() {
    const size_t before = host.checkResults().size();
    ASSERT_TRUE(bus->unplug());
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.checkResults().size() > before; }, 5000));
}

void ProtocolRig::deliverInput(const std::function<void()>& send) {
    const int before = host.inputReports();
    send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.inputReports() > before; }, 5000));
}

std::string busName(const ::testing::TestParamInfo<BusBackend>& info) {
    return info.param == BusBackend::Hidraw ? "Hidraw" : "Simulated";
}

} // namespace kovrant::test
