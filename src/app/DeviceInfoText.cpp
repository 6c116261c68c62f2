/*
 * Turns device state into display text, namely the firmware version line and the name stored at
 * the head of a profile record.
 */
#include "DeviceInfoText.h"

#include "device/DeviceTexts.h"
#include "device/TClassDevice.h"

#include <algorithm>

namespace kovrant {

QString firmwareText(TClassDevice& device, bool firmwareUpdateInProgress) {
    // While an update runs, an absent device still shows its version rather than the virtual
    // label.
    if (!device.IsPresent() && !firmwareUpdateInProgress)
        return QStringLiteral("(Virtual Device)");
    // A negative version means not yet known, and the check comes before the cast to uint16_t.
    if (device.FirmwareVersion < 0)
        return QStringLiteral("---");
    QString text = firmwareVersionText(uint16_t(device.FirmwareVersion));
    if (device.HasSecondVersion() && device.SecondFirmwareVersion >= 0)
        text += QLatin1Char('-') + firmwareVersionText(uint16_t(device.SecondFirmwareVersion));
    return text;
}

QString profileName(TClassDevice& device, int profile) {
    const std::span<const uint8_t> record = device.GetProfileRecord(profile, nullptr);
    // The name field is at most 42 bytes (21 little-endian UTF-16 units), and a shorter or empty
    // record gives a shorter or empty name.
    const std::span<const uint8_t> field = record.first(std::min(record.size(), size_t(42)));
    QString name;
    // The i + 1 test drops a trailing odd byte. Example: bytes 41 00 42 00 00 00 give "AB" and
    // stop at the zero unit.
    for (size_t i = 0; i + 1 < field.size(); i += 2) {
        const auto unit = char16_t(field[i] | field[i + 1] << 8);
        if (unit == 0)
            break;
        name.append(QChar(unit));
    }
    return name;
}

} // namespace kovrant
