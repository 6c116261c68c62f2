#include "TClassDeviceTVR.h"

#include "devices/keyboard/KeyboardTraits.h"

namespace kovrant {

namespace {

const DeviceModelTraits Rv84Traits = keyboardTraits({
    .identity = "RV84",
    .modelName = u"RV84",
    .minFirmwareVersion = 0x0100,
    .maxFirmwareVersion = 0x0199,
    .deviceImagePath = "RV84\\Device_Image.bmp",
    .profileFileTitle = "RV84 Profile",
    .firmwareFileTitle = "RV84 F/W file",
    .firmwareFileMask = "Velqo-TVR-LT3309D-??????-*.??-????-????",
    .firmwareFileFormat = "Velqo-TVR-LT3309D-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
    .firmwareFamilyName = "Velqo-TVR-LT3309D",
});

const DeviceModelTraits Rv84v1Traits = keyboardTraits({
    .identity = "RV84-1",
    .modelName = u"RV84",
    .minFirmwareVersion = 0x0001,
    .maxFirmwareVersion = 0x0099,
    .deviceImagePath = "RV84-1\\Device_Image.bmp",
    .profileFileTitle = "RV84-1 Profile",
    .firmwareFileTitle = "RV84-1 F/W file",
    .firmwareFileMask = "Velqo-TVR-LT3311P-??????-*.??-????-????",
    .firmwareFileFormat = "Velqo-TVR-LT3311P-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
    .firmwareFamilyName = "Velqo-TVR-LT3311P",
});

const DeviceModelTraits Rv84v2Traits = keyboardTraits({
    .identity = "RV84-2",
    .modelName = u"RV84",
    .minFirmwareVersion = 0x0001,
    .maxFirmwareVersion = 0x0099,
    .deviceImagePath = "RV84-2\\Device_Image.bmp",
    .profileFileTitle = "RV84-2 Profile",
    .firmwareFileTitle = "RV84-2 F/W file",
    .firmwareFileMask = "Velqo-TVR-LT3311R-??????-*.??-????-????",
    .firmwareFileFormat = "Velqo-TVR-LT3311R-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
    .firmwareFamilyName = "Velqo-TVR-LT3311R",
});

} // namespace

TClassDeviceTVR::TClassDeviceTVR(DeviceHost& host)
    : TClassDeviceTVR(host, Rv84Traits) {}

TClassDeviceTVR::TClassDeviceTVR(DeviceHost& host, const DeviceModelTraits& traits)
    : TClassDeviceModel(host, traits) {}

TClassDeviceTVR_1::TClassDeviceTVR_1(DeviceHost& host)
    : TClassDeviceTVR(host, Rv84v1Traits) {}

TClassDeviceTVR_2::TClassDeviceTVR_2(DeviceHost& host)
    : TClassDeviceTVR(host, Rv84v2Traits) {}

} // namespace kovrant
