#include "FakeDeviceHost.h"

#include "TClassDevice.h"
#include "TransferWait.h"

namespace kovrant::test {

namespace {

std::unique_ptr<platform::SimulatedHidBackend> makeBackend(platform::SimulatedHidBackend*& out) {
    auto backend = std::make_unique<platform::SimulatedHidBackend>();
    out = backend.get();
    return backend;
}

} // namespace

FakeDeviceHost::FakeDeviceHost(std::unique_ptr<TransferClock> clock)
    : clock_(std::move(clock))
    , controller_(makeBackend(backend_)) {
    QObject::connect(&controller_, &platform::HidController::deviceChange, &controller_, [this] {
        TransferWait::wakeAll();
        for (TClassDevice* object : objects_)
            checkResults_.push_back(object->CheckConnection());
    });
    QObject::connect(&controller_, &platform::HidController::deviceData, &controller_,
                     [this](platform::HidDevice* hid, quint8 reportId, const QByteArray& data) {
                         const std::span bytes(reinterpret_cast<const uint8_t*>(data.constData()),
                                               size_t(data.size()));
                         for (TClassDevice* object : objects_)
                             if (object->RouteInputReport(hid, reportId, bytes))
                                 return;
                     });
}

} // namespace kovrant::test
