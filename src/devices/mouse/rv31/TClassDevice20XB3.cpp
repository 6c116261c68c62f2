#include "TClassDevice20XB3.h"

namespace kovrant {

namespace {

const DeviceModelTraits Traits{
    .identity = "RV31",
    .profileFormat = "RV31",
    .bootKeyReportId = 6,
    .bootCommandReportId = 5,
    .tickReportId = 63,
    .outputReportId = 4,
    .categoryTextIndex = 127,
    .deviceKind = TClassDevice::Mouse,
    .minFirmwareVersion = 0x0200,
    .maxFirmwareVersion = 0x0299,
    .supportsOnlineUpdate = true,
    .firmwareUpdateMethod = 4,
    .pageTable = {},
    .basePages = true,
    .hasSmartKey = true,
    .hasDpiShift = true,
    .hasMacroGroups = false,
    .hasPresetButton = false,
    .macroEditorOption = false,
    .hasProfiles = true,
    .modelName = u"RV31",
    .deviceImagePath = "RV31\\Device_Image.bmp",
    .profileFileTitle = "RV31 Profile",
    .firmwareFileTitle = "RV31 F/W file",
    .firmwareFileMask = "Velqo-20XB3-LT3317C-??????-*.??-????-????",
    .firmwareFileFormat = "Velqo-20XB3-LT3317C-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
    .firmwareFamilyName = "Velqo-20XB3-LT3317C",
};

} // namespace

TClassDevice20XB3::TClassDevice20XB3(DeviceHost& host)
    : TClassDeviceModel(host, Traits) {}

} // namespace kovrant
