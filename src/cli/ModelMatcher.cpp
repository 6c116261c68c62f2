/*
 * Builds one device object per supported constructor, all against a private headless host, and
 * asks them in table order whether they accept an interface; the first that accepts names the
 * model.
 */
#include "ModelMatcher.h"

#include "app/DeviceFactory.h"
#include "device/DeviceTexts.h"
#include "device/TClassDevice.h"
#include "platform/hid/HidDevice.h"

namespace kovrant::cli {

ModelMatcher::ModelMatcher(platform::HidController& controller)
    : host_(controller) {
    for (const DeviceConstructor& construct : supportedDeviceConstructors())
        devices_.push_back(construct(host_));
}

ModelMatcher::~ModelMatcher() = default;

QString ModelMatcher::modelOf(platform::HidDevice& hid) {
    for (const auto& device : devices_) {
        if (!device->Accepts(hid))
            continue;
        const QString name = deviceListName(*device);
        // A device that accepts the interface but whose ids differ from the class's
        // VendorId/ProductId is reported as being in its bootloader.
        const bool normalMode =
            hid.vendorId() == device->VendorId && hid.productId() == device->ProductId;
        return normalMode ? name : name + QStringLiteral(" (bootloader)");
    }
    return QStringLiteral("-");
}

} // namespace kovrant::cli
