#include "TClassDevice20QPL.h"

#include "devices/keyboard/KeyboardTraits.h"

namespace kovrant {

namespace {

const DeviceModelTraits Traits = keyboardTraits({
    .identity = "RV62",
    .modelName = u"RV62",
    .minFirmwareVersion = 0x0200,
    .maxFirmwareVersion = 0x0299,
    .deviceImagePath = "RV62\\Device_Image.bmp",
    .profileFileTitle = "RV62 Profile",
    .firmwareFileTitle = "RV62 F/W file",
    .firmwareFileMask = "Velqo-20QPL-LT3309K-??????-*.??-????-????",
    .firmwareFileFormat = "Velqo-20QPL-LT3309K-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
    .firmwareFamilyName = "Velqo-20QPL-LT3309K",
});

} // namespace

TClassDevice20QPL::TClassDevice20QPL(DeviceHost& host)
    : TClassDeviceModel(host, Traits) {}

} // namespace kovrant
