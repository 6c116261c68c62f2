#include "HeadlessDeviceHost.h"

#include "device/DevicePointerSettings.h"
#include "macro/MacroStore.h"
#include "platform/settings/SystemSettings.h"
#include "platform/storage/DataFolders.h"

namespace kovrant::cli {

HeadlessDeviceHost::HeadlessDeviceHost(platform::HidController& controller)
    : controller_(controller) {}

HeadlessDeviceHost::~HeadlessDeviceHost() = default;

QString HeadlessDeviceHost::configFolder() const {
    return DataFolders::configFolder();
}

macro::MacroStore* HeadlessDeviceHost::macroStore() {
    if (!macros_) {
        macros_ = std::make_unique<macro::MacroStore>(macro::MacroStore::defaultPath());
        macros_->onFileProblem = [this](const storage::StoredFileProblem& problem) {
            storedFileProblem(problem);
        };
    }
    return macros_.get();
}

void HeadlessDeviceHost::storedFileProblem(const storage::StoredFileProblem& problem) {
    if (onFileProblem)
        onFileProblem(problem);
}

void HeadlessDeviceHost::applyPointerSettings(const DevicePointerSettings& settings) {
    if (!session_)
        session_ = platform::CreateSystemSettings();
    const platform::PointerProfile profile{settings.precision, settings.speed,
                                           settings.doubleClickMs, settings.wheelLines,
                                           settings.wheelOnePage};
    const platform::PointerApplyReport report = platform::ApplyPointerSettings(*session_, profile);
    // Values a session cannot take are no news on a machine without a desktop; only a
    // write that went wrong is.
    const std::pair<const char*, platform::ApplyOutcome> outcomes[] = {
        {"pointer acceleration", report.acceleration},
        {"pointer speed", report.speed},
        {"double-click time", report.doubleClick},
        {"wheel lines", report.wheel},
    };
    for (const auto& [name, outcome] : outcomes)
        if (outcome == platform::ApplyOutcome::Failed)
            pointerProblems_ << QStringLiteral("%1 not written to %2")
                                    .arg(QLatin1String(name), session_->Name());
}

} // namespace kovrant::cli
