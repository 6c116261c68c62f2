/*
 * Chooses and builds the HID backend for a run: hidraw when no simulation list is given, otherwise
 * a simulated backend holding one emulator per parsed plug, with emulator memory optionally kept
 * in a state folder. Every refusal sets error and answers nullptr before any backend is built.
 */
#include "HidBackendFactory.h"

#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "sim/SimCatalog.h"

#include <QFileInfo>

namespace kovrant::platform {

std::unique_ptr<HidBackend> createHidBackend(const QString& simulateList,
                                             const QString& simStateFolder,
                                             const SimMemoryFile::Report& report, QString& error) {
    if (simulateList.isEmpty() && !simStateFolder.isEmpty()) {
        error = QStringLiteral("--sim-state needs --simulate: real devices keep their own memory");
        return nullptr;
    }
    if (simulateList.isEmpty())
        return std::make_unique<HidrawBackend>();
    std::string problem;
    const auto plugs = sim::parseSimList(simulateList.toStdString(), problem);
    if (!plugs) {
        error = QString::fromStdString(problem);
        return nullptr;
    }
    const QFileInfo state(simStateFolder);
    // A folder that does not exist yet passes this check; only an existing path that is not a
    // folder is refused.
    if (!simStateFolder.isEmpty() && state.exists() && !state.isDir()) {
        error = QStringLiteral("--sim-state: '%1' is not a folder").arg(simStateFolder);
        return nullptr;
    }
    auto backend = std::make_unique<SimulatedHidBackend>();
    for (const sim::SimPlug& plug : *plugs)
        backend->addDevice(sim::createSimDevice(plug.model, plug.settings));
    if (!simStateFolder.isEmpty())
        backend->keepMemoryIn(simStateFolder, report);
    return backend;
}

} // namespace kovrant::platform
