#include "ManagerRig.h"

#include "device/TClassDevice.h"
#include "platform/hid/HidController.h"
#include "tests/device/PlainRv31.h"

#include <span>

namespace kovrant::test {

ManagerRig::ManagerRig(platform::HidController& controller)
    : lightSync(configDir.filePath(QStringLiteral("lightSyncData.bin")))
    , manager(controller, clock, shell, updater, lightSync, configDir.path() + u'/')
    , controller_(controller) {}

// The RV31 object without its protocol: these tests and benchmarks look at the transport
// and the manager, not at what the mouse is read for at attach.
void ManagerRig::start() {
    std::vector<DeviceConstructor> models = supportedDeviceConstructors();
    models.front() = [](DeviceHost& host) { return std::make_unique<PlainRv31>(host); };
    manager.setDeviceConstructors(std::move(models));
    manager.CreateDeviceObjects();
    manager.Ready = true;
    controller_.enumerate();
    manager.HidCtrlDeviceChange(true); // enumerate() is silent when nothing changed
}

void ManagerRig::routeInputTo(std::vector<TClassDevice*> objects) {
    QObject::connect(&controller_, &platform::HidController::deviceData, &manager,
                     [objects](platform::HidDevice* hid, quint8 reportId, const QByteArray& data) {
                         const std::span bytes(reinterpret_cast<const uint8_t*>(data.constData()),
                                               size_t(data.size()));
                         for (TClassDevice* object : objects)
                             if (object->RouteInputReport(hid, reportId, bytes))
                                 return;
                     });
}

TClassDevice* ManagerRig::tableObject(int productId) const {
    for (int i = 0; i < manager.deviceCount(); ++i)
        if (manager.device(i)->ProductId == productId)
            return manager.device(i);
    return nullptr;
}

} // namespace kovrant::test
