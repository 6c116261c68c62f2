#pragma once

#include "TClassDevice.h"

#include <cstdint>
#include <span>

namespace kovrant {

// The constant answers of one model: everything about a device class that is data
// rather than behaviour.
struct DeviceModelTraits {
    const char* identity;      // its row of the supported-device table
    const char* profileFormat; // its row of the profile formats
    uint8_t bootKeyReportId;
    uint8_t bootCommandReportId;
    uint8_t tickReportId;
    uint8_t outputReportId;
    int categoryTextIndex;
    int deviceKind;
    uint16_t minFirmwareVersion;
    uint16_t maxFirmwareVersion;
    bool supportsOnlineUpdate;
    int firmwareUpdateMethod;
    std::span<const PageTextRows> pageTable; // empty span with basePages = the base table
    bool basePages;
    bool hasSmartKey;
    bool hasDpiShift;
    bool hasMacroGroups;
    bool hasPresetButton;
    bool macroEditorOption;
    bool hasProfiles;
    const char16_t* modelName;
    const char* deviceImagePath;
    const char* profileFileTitle;
    const char* firmwareFileTitle;
    const char* firmwareFileMask;
    const char* firmwareFileFormat;
    const char* firmwareFamilyName; // nullptr where a model's images carry none
};

} // namespace kovrant
