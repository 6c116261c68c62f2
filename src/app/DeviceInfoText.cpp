#include "DeviceInfoText.h"

#include "TClassDevice.h"

namespace kovrant {

QString firmwareText(TClassDevice& device, bool firmwareUpdateInProgress) {
    if (!device.IsPresent() && !firmwareUpdateInProgress)
        return QStringLiteral("(Virtual Device)");
    if (device.FirmwareVersion < 0)
        return QStringLiteral("---");
    QString text = QString::number(device.FirmwareVersion, 16).toUpper();
    if (device.HasSecondVersion() && device.SecondFirmwareVersion >= 0)
        text += QLatin1Char('-') + QString::number(device.SecondFirmwareVersion, 16).toUpper();
    return text;
}

} // namespace kovrant
