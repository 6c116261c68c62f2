#include "HidBackendFactory.h"

#include "platform/hid/hidraw/HidrawBackend.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "sim/SimCatalog.h"

#include <QFileInfo>
#include <QStringList>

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
    std::vector<std::string> unknown;
    const auto names = sim::expandSimList(simulateList.toStdString(), unknown);
    if (!unknown.empty() || names.empty()) {
        QStringList known;
        for (const auto& model : sim::simModels())
            known << QString::fromStdString(model.identity.model);
        for (const std::string& bootloader : sim::simBootloaderNames())
            known << QString::fromStdString(bootloader);
        error = QStringLiteral("unknown model '%1' for --simulate (known: all, %2)")
                    .arg(unknown.empty() ? simulateList : QString::fromStdString(unknown.front()),
                         known.join(QStringLiteral(", ")));
        return nullptr;
    }
    const QFileInfo state(simStateFolder);
    if (!simStateFolder.isEmpty() && state.exists() && !state.isDir()) {
        error = QStringLiteral("--sim-state: '%1' is not a folder").arg(simStateFolder);
        return nullptr;
    }
    auto backend = std::make_unique<SimulatedHidBackend>();
    for (const std::string& name : names)
        backend->addDevice(sim::createSimDevice(name));
    if (!simStateFolder.isEmpty())
        backend->keepMemoryIn(simStateFolder, report);
    return backend;
}

} // namespace kovrant::platform
