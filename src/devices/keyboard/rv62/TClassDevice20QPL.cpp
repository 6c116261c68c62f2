#include "TClassDevice20QPL.h"

namespace kovrant {

namespace {

const DeviceModelTraits Traits{
    .identity = "RV62",
    .profileFormat = "RV62",
    .bootKeyReportId = 6,
    .bootCommandReportId = 5,
    .tickReportId = 63,
    .outputReportId = 9,
    .categoryTextIndex = 126,
    .deviceKind = TClassDevice::Keyboard,
    .minFirmwareVersion = 0x0200,
    .maxFirmwareVersion = 0x0299,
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
    .modelName = u"RV62",
    .deviceImagePath = "RV62\\Device_Image.bmp",
    .profileFileTitle = "RV62 Profile",
    .firmwareFileTitle = "RV62 F/W file",
    .firmwareFileMask = "Velqo-20QPL-LT3309K-??????-*.??-????-????",
    .firmwareFileFormat = "Velqo-20QPL-LT3309K-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
    .firmwareFamilyName = "Velqo-20QPL-LT3309K",
};

} // namespace

TClassDevice20QPL::TClassDevice20QPL(DeviceHost& host)
    : TClassDeviceModel(host, Traits) {}

} // namespace kovrant
