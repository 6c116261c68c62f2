#include "HeadlessDeviceHost.h"

#include "DataFolders.h"

namespace kovrant::cli {

HeadlessDeviceHost::HeadlessDeviceHost(platform::HidController& controller)
    : controller_(controller) {}

QString HeadlessDeviceHost::configFolder() const {
    return DataFolders::configFolder();
}

} // namespace kovrant::cli
