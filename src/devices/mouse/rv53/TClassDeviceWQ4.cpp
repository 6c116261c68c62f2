#include "TClassDeviceWQ4.h"

namespace kovrant {

namespace {

const DeviceModelTraits Traits{
    .identity = "RV53",
    .profileFormat = "RV53",
    .bootKeyReportId = 0,
    .bootCommandReportId = 0,
    .tickReportId = 63,
    .outputReportId = 4,
    .categoryTextIndex = 127,
    .deviceKind = TClassDevice::Mouse,
    .minFirmwareVersion = 0x0009,
    .maxFirmwareVersion = 0x0099,
    .supportsOnlineUpdate = true,
    .firmwareUpdateMethod = 2,
    .pageTable = {},
    .basePages = true,
    .hasSmartKey = true,
    .hasDpiShift = true,
    .hasMacroGroups = true,
    .hasPresetButton = false,
    .macroEditorOption = false,
    .hasProfiles = true,
    .modelName = u"RV53",
    .deviceImagePath = "RV53\\Device_Image.bmp",
    .profileFileTitle = "RV53 Profile",
    .firmwareFileTitle = "RV53 F/W file",
    .firmwareFileMask = "Velqo-GamingMouse-LT77QEX-??????-*.??-????-????",
    .firmwareFileFormat = "Velqo-GamingMouse-LT77QEX-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
    .firmwareFamilyName = nullptr,
};

} // namespace

TClassDeviceWQ4::TClassDeviceWQ4(DeviceHost& host)
    : TClassDeviceModel(host, Traits) {}

} // namespace kovrant
