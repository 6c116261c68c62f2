/*
 * Serves as the device host for transport tests by connecting the controller's two signals to the
 * objects registered with addObject, in the order they were added. A device change first wakes
 * every TransferWait, then records each object's CheckConnection answer. An input report is
 * counted, then offered to the objects in turn until one routes it. backend_ keeps a raw view of
 * the backend that the controller owns.
 */
#include "FakeDeviceHost.h"

#include "device/TClassDevice.h"
#include "device/TransferWait.h"

namespace kovrant::test {

FakeDeviceHost::FakeDeviceHost(std::unique_ptr<TransferClock> clock)
    : FakeDeviceHost(std::move(clock), std::make_unique<platform::SimulatedHidBackend>()) {}

FakeDeviceHost::FakeDeviceHost(std::unique_ptr<TransferClock> clock,
                               std::unique_ptr<platform::HidBackend> backend)
    : clock_(std::move(clock))
    , backend_(dynamic_cast<platform::SimulatedHidBackend*>(backend.get()))
    , controller_(std::move(backend)) {
    QObject::connect(&controller_, &platform::HidController::deviceChange, &controller_, [this] {
        TransferWait::wakeAll();
        for (TClassDevice* object : objects_)
            checkResults_.push_back(object->CheckConnection());
    });
    QObject::connect(&controller_, &platform::HidController::deviceData, &controller_,
                     [this](platform::HidDevice* hid, quint8 reportId, const QByteArray& data) {
                         ++inputReports_;
                         const std::span bytes(reinterpret_cast<const uint8_t*>(data.constData()),
                                               size_t(data.size()));
                         // The first object to take the report ends the loop, so later objects
                         // never see it.
                         for (TClassDevice* object : objects_)
                             if (object->RouteInputReport(hid, reportId, bytes))
                                 return;
                     });
}

} // namespace kovrant::test
