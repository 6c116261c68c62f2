#pragma once

#include <QString>

namespace kovrant {

// How a device operation ended: done, or the cause of its failure, set where the failure
// happened (the transport or the model) and read as it is by whoever tells the user.
enum class DeviceOutcome {
    Done,
    NoDevice,            // not plugged in, unplugged or attached anew meanwhile
    FirmwareUnsupported, // the device runs firmware this program does not speak to
    UpdateHolds,         // a firmware update owns the device
    Ending,              // the program ended while it waited
    TransferFailed,      // the system refused a report
    ShortTransfer,       // a report went out or came back shorter than it is
    NoAnswer,            // a command stayed unanswered
    WrongAnswer,         // a command or a feature report was answered with another code or id
    NeverReady,          // data reached the device, which never reported it taken
    FileError,           // the profiles could not be saved
};

// A short text for the outcome, in words for the user ("the device did not answer").
QString outcomeText(DeviceOutcome outcome);

} // namespace kovrant
