/*
 * Builds a keyboard model's DeviceModelTraits by copying the names, firmware range and file
 * strings from the model's identity row. All other fields, such as report ids, update method and
 * feature flags, are constants that do not depend on the model.
 */
#include "KeyboardTraits.h"

namespace kovrant {

DeviceModelTraits keyboardTraits(const keyboard::KeyboardIdentity& model) {
    // The identity string is reused as the profile format, so each keyboard model's profile format
    // equals its identity.
    return DeviceModelTraits{
        .identity = model.identity,
        .profileFormat = model.identity,
        .bootKeyReportId = 6,
        .bootCommandReportId = 5,
        .tickReportId = 63,
        .outputReportId = 9,
        .categoryTextIndex = 126,
        .deviceKind = TClassDevice::Keyboard,
        .minFirmwareVersion = model.minFirmwareVersion,
        .maxFirmwareVersion = model.maxFirmwareVersion,
        .supportsOnlineUpdate = true,
        .firmwareUpdateMethod = 4,
        .pageTable = {},
        .basePages = true,
        .hasSmartKey = false,
        .hasDpiShift = false,
        .hasMacroGroups = false,
        .hasPresetButton = true,
        .macroEditorOption = true,
        .hasProfiles = true,
        .modelName = model.modelName,
        .deviceImagePath = model.deviceImagePath,
        .profileFileTitle = model.profileFileTitle,
        .firmwareFileTitle = model.firmwareFileTitle,
        .firmwareFileMask = model.firmwareFileMask,
        .firmwareFileFormat = model.firmwareFileFormat,
        .firmwareFamilyName = model.firmwareFamilyName,
    };
}

} // namespace kovrant
