#pragma once

#include <QString>

namespace kovrant {

class TClassDevice;

// The firmware text of a device's version line: "---" while unknown, the version as the
// user reads it everywhere (with the second version where the device has one), and
// "(Virtual Device)" for a device that is not present while no firmware update runs.
QString firmwareText(TClassDevice& device, bool firmwareUpdateInProgress);

// The name at the head of a profile record (at most 21 UTF-16 units, zero-ended); empty
// for a device without profile records.
QString profileName(TClassDevice& device, int profile);

} // namespace kovrant
