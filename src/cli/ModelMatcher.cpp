#include "ModelMatcher.h"

#include "DeviceFactory.h"
#include "DeviceIdentities.h"
#include "TClassDevice.h"
#include "hid/HidDevice.h"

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
        // The identity table tells the RV84 variants apart; their classes share a name.
        const UsbIdentity* identity =
            findIdentity(uint16_t(device->VendorId), uint16_t(device->ProductId));
        QString name;
        if (identity)
            name = QString::fromLatin1(identity->model);
        else
            device->GetModelName(name);
        const bool normalMode =
            hid.vendorId() == device->VendorId && hid.productId() == device->ProductId;
        return normalMode ? name : name + QStringLiteral(" (bootloader)");
    }
    return QStringLiteral("-");
}

} // namespace kovrant::cli
