#pragma once

#include <cstdint>

namespace kovrant {

// The desktop pointer settings a mouse profile carries, as the profile stores them
// (values may be out of range; whoever applies them checks).
struct DevicePointerSettings {
    uint8_t precision = 0; // pointer acceleration on/off
    int32_t speed = 10;    // 1..20
    int32_t doubleClickMs = 550;
    int32_t wheelLines = 3; // 1..11
    uint8_t wheelOnePage = 0;
};

} // namespace kovrant
