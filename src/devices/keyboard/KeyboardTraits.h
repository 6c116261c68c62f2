#pragma once

#include "device/DeviceModelTraits.h"

namespace kovrant {

// What sets one keyboard model apart from the others; every keyboard shares the rest
// (report ids 6/5/63/9, category 126, the preset button and the macro editor option).
struct KeyboardModel {
    const char* identity; // also the profile format
    const char16_t* modelName;
    uint16_t minFirmwareVersion;
    uint16_t maxFirmwareVersion;
    const char* deviceImagePath;
    const char* profileFileTitle;
    const char* firmwareFileTitle;
    const char* firmwareFileMask;
    const char* firmwareFileFormat;
    const char* firmwareFamilyName;
};

DeviceModelTraits keyboardTraits(const KeyboardModel& model);

} // namespace kovrant
