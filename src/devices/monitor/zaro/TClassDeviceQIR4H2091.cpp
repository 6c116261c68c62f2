/*
 * Describes the Zaro monitor as a fixed traits table passed to the generic device-model base. The
 * monitor has zero report ids, no online update, no profiles and none of the button or macro
 * features.
 */
#include "TClassDeviceQIR4H2091.h"

namespace kovrant {

namespace {

// The empty firmware file strings go with the header's ParseFirmwareFileName, which rejects every
// name.
const DeviceModelTraits Traits{
    .identity = "Zaro Monitor",
    .profileFormat = "ZAROMO",
    .bootKeyReportId = 0,
    .bootCommandReportId = 0,
    .tickReportId = 0,
    .outputReportId = 0,
    .categoryTextIndex = 332,
    .deviceKind = TClassDevice::Monitor,
    .minFirmwareVersion = 0x0001,
    .maxFirmwareVersion = 0x9999,
    .supportsOnlineUpdate = false,
    .firmwareUpdateMethod = 0,
    .pageTable = {},
    .basePages = false,
    .hasSmartKey = false,
    .hasDpiShift = false,
    .hasMacroGroups = false,
    .hasPresetButton = false,
    .macroEditorOption = false,
    .hasProfiles = false,
    .modelName = u"Zaro Monitor",
    .deviceImagePath = "QIR4H2091\\Device_image.bmp",
    .profileFileTitle = "ZAROMO Profile",
    .firmwareFileTitle = "",
    .firmwareFileMask = "",
    .firmwareFileFormat = "",
    .firmwareFamilyName = "Gaming QIR4H2091_USB",
};

} // namespace

TClassDeviceQIR4H2091::TClassDeviceQIR4H2091(DeviceHost& host)
    : TClassDeviceModel(host, Traits) {}

} // namespace kovrant
