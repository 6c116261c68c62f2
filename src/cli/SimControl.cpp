/*
 * Turns the --sim-fault and --sim-log options into settings on the emulated devices of a simulated
 * HID backend, and later writes the transfers those devices recorded to a file. create checks that
 * the backend is simulated and parses the comma-separated fault words into one SimFaults. It then
 * checks that the log's folder exists, finds each device named in the --simulate list, and gives
 * each the faults and, when logging, turns on transfer recording. The devices are held as pointers
 * obtained from the backend, so writeLog must run while that backend still exists; it is meant to
 * run after the command has finished.
 */
#include "SimControl.h"

#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "platform/storage/WholeFile.h"
#include "sim/SimCatalog.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <vector>

namespace kovrant::cli {

// Devices found in the --simulate list, in list order; a model the backend has no device for is
// left out. An empty logFile means no log was asked for.
struct SimControl::Private {
    std::vector<sim::SimDevice*> devices;
    QString logFile;
};

namespace {

// "get:ID:MS" or "set:ID:MS": the first such feature request is held MS milliseconds.
std::optional<sim::SimHold> parseHold(const QString& text) {
    // Exactly three colon-separated parts: "get:0x43:200" gives a GetFeature hold of report 0x43
    // for 200 ms.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    sim::SimHold hold;
    if (parts[0] == QLatin1String("get"))
        hold.request.kind = sim::SimTransferKind::GetFeature;
    else if (parts[0] == QLatin1String("set"))
        hold.request.kind = sim::SimTransferKind::SetFeature;
    else
        return std::nullopt;
    bool idOk = false;
    bool msOk = false;
    // Base 0 lets the id be written in decimal, as 0x hex, or as leading-zero octal; the duration
    // is decimal only.
    const uint id = parts[1].toUInt(&idOk, 0);
    const uint ms = parts[2].toUInt(&msOk, 10);
    // An id above 0xFF would not fit a report id, and a zero duration is refused, so "set:300:5"
    // and "get:1:0" both fail.
    if (!idOk || !msOk || id > 0xFF || ms == 0)
        return std::nullopt;
    hold.request.reportId = uint8_t(id);
    hold.duration = std::chrono::milliseconds(ms);
    return hold;
}

// Applies one fault word to faults and answers false for any word it does not know; several words
// accumulate into the same struct.
bool parseFault(const QString& word, sim::SimFaults& faults) {
    if (word == QLatin1String("unanswered")) {
        faults.commandsUnanswered = true;
        return true;
    }
    if (word == QLatin1String("notready")) {
        faults.neverReady = true;
        return true;
    }
    // Beyond the two bare words, a word must be NAME=VALUE with exactly one '='; "hold=get:1:5"
    // splits only on '=', leaving the colons for parseHold.
    const QStringList parts = word.split(QLatin1Char('='));
    if (parts.size() != 2)
        return false;
    if (parts[0] == QLatin1String("hold")) {
        const std::optional<sim::SimHold> hold = parseHold(parts[1]);
        if (hold)
            faults.heldRequests.push_back(*hold);
        return hold.has_value();
    }
    bool ok = false;
    // Base 0 as for hold ids, so "get=0x43" and "get=67" are the same.
    const uint value = parts[1].toUInt(&ok, 0);
    if (!ok)
        return false;
    // short is checked before the byte limit, so a count such as "short=300" is taken; "short=0"
    // falls through and is refused by the name checks below, since no target matches it.
    if (parts[0] == QLatin1String("short") && value > 0) {
        faults.featureAnswerBytes = int(value);
        return true;
    }
    // Every remaining name takes one byte, so an over-range value fails whatever the name.
    if (value > 0xFF)
        return false;
    if (parts[0] == QLatin1String("reply")) {
        faults.replyCode = uint8_t(value);
        return true;
    }
    // get, set and unanswered with a value append to lists, so a name may repeat to name several
    // ids, e.g. "get=1,get=2".
    std::vector<uint8_t>* target = nullptr;
    if (parts[0] == QLatin1String("get"))
        target = &faults.failingGetFeatures;
    else if (parts[0] == QLatin1String("set"))
        target = &faults.failingSetFeatures;
    else if (parts[0] == QLatin1String("unanswered"))
        target = &faults.unansweredCommands;
    if (!target)
        return false;
    target->push_back(uint8_t(value));
    return true;
}

bool parseFaults(const QString& list, sim::SimFaults& faults, QString& error) {
    // Empty words from stray or trailing commas are skipped, so an empty list parses to a default
    // SimFaults.
    for (const QString& word : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!parseFault(word, faults)) {
            error = QStringLiteral("unknown emulator fault '%1' (unanswered, unanswered=CODE, "
                                   "reply=CODE, get=ID, set=ID, short=BYTES, notready, "
                                   "hold=get:ID:MS, hold=set:ID:MS)")
                        .arg(word);
            return false;
        }
    }
    return true;
}

// Two lowercase hex digits per byte, separated by spaces: {0x04, 0xA2} gives "04 a2"; an empty
// vector gives an empty string.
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
    // Only the simulated backend has emulators to configure; any other backend is refused with an
    // error.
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
    // The backend was built from the same list, which parsed.
    std::string unused;
    // The parse error text is dropped, and a failed parse yields an empty list, so no devices.
    for (const sim::SimPlug& plug : sim::parseSimList(simulateList.toStdString(), unused)
                                        .value_or(std::vector<sim::SimPlug>{}))
        if (sim::SimDevice* device = simulated->device(QString::fromStdString(plug.model)))
            d->devices.push_back(device);
    for (sim::SimDevice* device : d->devices) {
        // setFaults is called only when --sim-fault was given, so --sim-log alone leaves the
        // devices' faults unset by this code.
        if (!faults.isEmpty())
            device->setFaults(parsed);
        if (!logFile.isEmpty())
            device->recordTransfers();
    }
    // The constructor is private, which make_unique cannot reach, so new is used directly.
    return std::unique_ptr<SimControl>(new SimControl(std::move(d)));
}

SimControl::SimControl(std::unique_ptr<Private> d)
    : d_(std::move(d)) {}

SimControl::~SimControl() = default;

bool SimControl::writeLog() const {
    // With no log asked for there is nothing to write, which counts as success.
    if (d_->logFile.isEmpty())
        return true;
    QString text;
    // Lines go device by device in --simulate order, and in recorded order within each device, so
    // transfers of different devices are not merged by time.
    for (const sim::SimDevice* device : d_->devices) {
        for (const sim::SimTransfer& transfer : device->transfers()) {
            switch (transfer.kind) {
            case sim::SimTransferKind::GetFeature:
                // A get line shows the report id (the first byte, or 00 for an empty buffer) in
                // hex and the buffer length in decimal: a 298-byte read of report 0x43 gives "get
                // 43 298".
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
    // The text holds only ASCII letters, hex digits, spaces and newlines, so toLatin1 loses
    // nothing; the result is whatever writeWhole reports.
    return storage::writeWhole(d_->logFile, text.toLatin1());
}

} // namespace kovrant::cli
