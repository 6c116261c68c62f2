#pragma once

#include "TClassDeviceModel.h"

namespace kovrant::test {

// The RV31's identity and report ids without its protocol: an object that reads nothing
// at attach, so a transport test sees only the transfers it causes itself.
inline const DeviceModelTraits PlainRv31Traits{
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
    .supportsOnlineUpdate = false,
    .firmwareUpdateMethod = 4,
    .pageTable = {},
    .basePages = true,
    .hasSmartKey = false,
    .hasDpiShift = false,
    .hasMacroGroups = false,
    .hasPresetButton = false,
    .macroEditorOption = false,
    .hasProfiles = true,
    .modelName = u"RV31",
    .deviceImagePath = "RV31\\Device_Image.bmp",
    .profileFileTitle = "RV31 Profile",
    .firmwareFileTitle = "RV31 F/W file",
    .firmwareFileMask = "*.hex",
    .firmwareFileFormat = "%04x-%04x.hex",
    .firmwareFamilyName = nullptr,
};

class PlainRv31 : public TClassDeviceModel {
public:
    explicit PlainRv31(DeviceHost& host)
        : TClassDeviceModel(host, PlainRv31Traits) {}
};

} // namespace kovrant::test
