#pragma once

#include <QString>

#include <cstdint>

namespace kovrant {

class TClassDevice;

// The name a list of devices shows. Members of a family share `GetModelName` ("RV84"),
// which also heads their pages; the identity table's name of the device's product extends
// it ("RV84-1") so that a list tells them apart. Any other device shows `GetModelName`.
QString deviceListName(TClassDevice& device);

// A firmware version as the user reads it everywhere: the hexadecimal digits of its four
// 4-bit groups, the highest left out when it is 0, with a point after the second-highest
// (1.02 for 0x0102, 12.34 for 0x1234), the same form the firmware files carry.
QString firmwareVersionText(uint16_t version);

} // namespace kovrant
