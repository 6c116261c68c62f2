#include "SimControl.h"

#include "SimCatalog.h"
#include "hid/simulated/SimulatedHidBackend.h"
#include "storage/WholeFile.h"

#include <QFileInfo>
#include <QStringList>

#include <vector>

namespace kovrant::cli {

struct SimControl::Private {
    std::vector<sim::SimDevice*> devices;
    QString logFile;
};

namespace {

bool parseFaults(const QString& list, sim::SimFaults& faults, QString& error) {
    for (const QString& word : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("unanswered")) {
            faults.commandsUnanswered = true;
            continue;
        }
        if (word == QLatin1String("notready")) {
            faults.neverReady = true;
            continue;
        }
        const QStringList parts = word.split(QLatin1Char('='));
        bool ok = false;
        const uint id = parts.size() == 2 ? parts[1].toUInt(&ok, 0) : 0;
        if (parts[0] == QLatin1String("short") && ok && id > 0) {
            faults.featureAnswerBytes = int(id);
            continue;
        }
        std::vector<uint8_t>* target = nullptr;
        if (parts[0] == QLatin1String("get"))
            target = &faults.failingGetFeatures;
        else if (parts[0] == QLatin1String("set"))
            target = &faults.failingSetFeatures;
        else if (parts[0] == QLatin1String("unanswered"))
            target = &faults.unansweredCommands;
        if (!ok || id > 0xFF || !target) {
            error = QStringLiteral("unknown emulator fault '%1' (unanswered, unanswered=CODE, "
                                   "get=ID, set=ID, short=BYTES, notready)")
                        .arg(word);
            return false;
        }
        target->push_back(uint8_t(id));
    }
    return true;
}

QString hexBytes(const std::vector<uint8_t>& bytes) {
    QStringList words;
    for (uint8_t byte : bytes)
        words << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    return words.join(QLatin1Char(' '));
}

} // namespace

std::unique_ptr<SimControl> SimControl::create(platform::HidBackend& backend,
                                               const QString& simulateList, const QString& faults,
                                               const QString& logFile, QString& error) {
    auto* simulated = dynamic_cast<platform::SimulatedHidBackend*>(&backend);
    if (!simulated) {
        error = QStringLiteral("--sim-fault and --sim-log need --simulate");
        return nullptr;
    }
    sim::SimFaults parsed;
    if (!parseFaults(faults, parsed, error))
        return nullptr;
    // The log goes into a folder the user has; a mistyped path must not create folders.
    if (!logFile.isEmpty() && !QFileInfo(QFileInfo(logFile).absolutePath()).isDir()) {
        error = QStringLiteral("cannot write '%1': no such folder").arg(logFile);
        return nullptr;
    }
    auto d = std::make_unique<Private>();
    d->logFile = logFile;
    std::vector<std::string> unknown;
    for (const std::string& name : sim::expandSimList(simulateList.toStdString(), unknown))
        if (sim::SimDevice* device = simulated->device(QString::fromStdString(name)))
            d->devices.push_back(device);
    for (sim::SimDevice* device : d->devices) {
        if (!faults.isEmpty())
            device->setFaults(parsed);
        if (!logFile.isEmpty())
            device->recordTransfers();
    }
    return std::unique_ptr<SimControl>(new SimControl(std::move(d)));
}

SimControl::SimControl(std::unique_ptr<Private> d)
    : d_(std::move(d)) {}

SimControl::~SimControl() = default;

bool SimControl::writeLog() const {
    if (d_->logFile.isEmpty())
        return true;
    QString text;
    for (const sim::SimDevice* device : d_->devices) {
        for (const sim::SimTransfer& transfer : device->transfers()) {
            switch (transfer.kind) {
            case sim::SimTransferKind::GetFeature:
                text += QStringLiteral("get %1 %2\n")
                            .arg(transfer.bytes.empty() ? 0 : transfer.bytes[0], 2, 16,
                                 QLatin1Char('0'))
                            .arg(transfer.bytes.size());
                break;
            case sim::SimTransferKind::SetFeature:
                text += QStringLiteral("set ") + hexBytes(transfer.bytes) + u'\n';
                break;
            case sim::SimTransferKind::Output:
                text += QStringLiteral("out ") + hexBytes(transfer.bytes) + u'\n';
                break;
            case sim::SimTransferKind::Input:
                text += QStringLiteral("in ") + hexBytes(transfer.bytes) + u'\n';
                break;
            }
        }
    }
    return storage::writeWhole(d_->logFile, text.toLatin1());
}

} // namespace kovrant::cli
