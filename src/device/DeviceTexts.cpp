/*
 * Builds the texts a device list shows: a device's list name and its firmware version.
 */
#include "DeviceTexts.h"

#include "DeviceIdentities.h"
#include "TClassDevice.h"

namespace kovrant {

QString deviceListName(TClassDevice& device) {
    QString model;
    device.GetModelName(model);
    const UsbIdentity* identity =
        findIdentity(uint16_t(device.VendorId), uint16_t(device.ProductId));
    if (!identity || model.isEmpty())
        return model;
    const QString listed = QString::fromLatin1(identity->model);
    // Product 0x1227 gives "RV84-1", which is longer than "RV84" and starts with it, so it wins;
    // for 0x1160 the table's "RV84" is no longer, so the model name stays.
    return listed.size() > model.size() && listed.startsWith(model) ? listed : model;
}

QString firmwareVersionText(uint16_t version) {
    return QStringLiteral("%1.%2")
        .arg(version >> 8, 0, 16)
        .arg(version & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace kovrant
