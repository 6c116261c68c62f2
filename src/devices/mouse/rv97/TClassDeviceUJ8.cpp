#include "TClassDeviceUJ8.h"

#include <array>

namespace kovrant {

namespace {

constexpr std::array<PageTextRows, 1> LightingPageOnly{{{89, 89}}};

const DeviceModelTraits Traits{
    .identity = "RV97",
    .profileFormat = "RV97",
    .bootKeyReportId = 6,
    .bootCommandReportId = 5,
    .tickReportId = 63,
    .outputReportId = 4,
    .categoryTextIndex = 235,
    .deviceKind = TClassDevice::MouseMat,
    .minFirmwareVersion = 0x0100,
    .maxFirmwareVersion = 0x0199,
    .supportsOnlineUpdate = true,
    .firmwareUpdateMethod = 4,
    .pageTable = LightingPageOnly,
    .basePages = false,
    .hasSmartKey = false,
    .hasDpiShift = false,
    .hasMacroGroups = false,
    .hasPresetButton = false,
    .macroEditorOption = false,
    .hasProfiles = true,
    .modelName = u"RV97",
    .deviceImagePath = "RV97\\Device_image.bmp",
    .profileFileTitle = "RV97 Profile",
    .firmwareFileTitle = "RV97 F/W file",
    .firmwareFileMask = "Velqo-MQD-LT3317B-??????-*.??-????-????",
    .firmwareFileFormat = "Velqo-MQD-LT3317B-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
    .firmwareFamilyName = "Velqo(LT3317B)",
};

} // namespace

TClassDeviceUJ8::TClassDeviceUJ8(DeviceHost& host)
    : TClassDeviceModel(host, Traits) {}

} // namespace kovrant
