/*
 * Turns each DeviceOutcome into a short fixed English phrase for the user, so a caller can place
 * it after "because" or a colon. The switch has no default, so a compiler that warns on unhandled
 * enumerators flags a new outcome that lacks a case here.
 */
#include "DeviceOutcome.h"

namespace kovrant {

QString outcomeText(DeviceOutcome outcome) {
    switch (outcome) {
    case DeviceOutcome::Done:
        return QStringLiteral("done");
    case DeviceOutcome::NoDevice:
        return QStringLiteral("the device is gone");
    case DeviceOutcome::FirmwareUnsupported:
        return QStringLiteral("its firmware is not supported");
    case DeviceOutcome::UpdateHolds:
        return QStringLiteral("a firmware update holds the device");
    case DeviceOutcome::Ending:
        return QStringLiteral("the program is ending");
    case DeviceOutcome::TransferFailed:
        return QStringLiteral("a transfer to the device failed");
    case DeviceOutcome::ShortTransfer:
        return QStringLiteral("a transfer was cut short");
    case DeviceOutcome::NoAnswer:
        return QStringLiteral("the device did not answer");
    case DeviceOutcome::WrongAnswer:
        return QStringLiteral("the device answered something else");
    case DeviceOutcome::NeverReady:
        return QStringLiteral("the device never reported ready");
    case DeviceOutcome::FileError:
        return QStringLiteral("the profiles could not be saved");
    }
    // Reached only for a value outside the enumerators, such as an integer cast to DeviceOutcome;
    // it yields an empty string.
    return {};
}

} // namespace kovrant
