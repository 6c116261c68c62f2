#include "Rv31Rig.h"

#include "TransferClock.h"

#include <QDir>
#include <QTest>

namespace kovrant::test {

Rv31Host::Rv31Host(std::unique_ptr<platform::HidBackend> backend)
    : FakeDeviceHost(std::make_unique<SteadyClock>(), std::move(backend))
    , macros(QDir(configFolder()).filePath(QStringLiteral("macro.zel"))) {
    macros.Load(false);
}

Rv31Test::Rv31Test(Rv31Backend backend)
    : bus(Rv31Bus::create(backend))
    , host(bus->takeBackend())
    , device(std::make_unique<TClassDevice20XB3>(host)) {
    host.addObject(*device);
}

Rv31Test::~Rv31Test() {
    device.reset();
}

void Rv31Test::plug() {
    emulator = pending.get();
    emulator->recordTransfers([clock = &host.clock()] { return clock->tickMs(); });
    const size_t before = host.checkResults().size();
    bus->plug(std::move(pending));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.checkResults().size() > before; }, 10000));
    ASSERT_TRUE(device->DataLoaded);
}

void Rv31Test::unplug() {
    const size_t before = host.checkResults().size();
    ASSERT_TRUE(bus->unplug());
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.checkResults().size() > before; }, 5000));
}

std::vector<std::string> Rv31Test::log() const {
    const auto all = sim::Rv31Emulator::describe(emulator->transfers());
    return {all.begin() + std::ptrdiff_t(std::min(logStart, all.size())), all.end()};
}

std::vector<std::string> Rv31Test::sequence() const {
    std::vector<std::string> lines;
    for (const std::string& line : log())
        if (line.rfind("input", 0) != 0 && line != "set 20" && line != "set 3F")
            lines.push_back(line);
    return lines;
}

void Rv31Test::clearLog() {
    logStart = emulator->transfers().size();
}

void Rv31Test::sendStatus(const sim::Rv31Emulator::Status& status) {
    const int before = host.inputReports();
    emulator->sendStatus(status);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.inputReports() > before; }, 5000));
}

std::string backendName(const ::testing::TestParamInfo<Rv31Backend>& info) {
    return info.param == Rv31Backend::Hidraw ? "Hidraw" : "Simulated";
}

} // namespace kovrant::test
