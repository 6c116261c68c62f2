#include "MacrosCommand.h"

#include "FileProblems.h"
#include "SubCommand.h"
#include "macro/MacroFile.h"
#include "macro/MacroStore.h"
#include "platform/instance/InstanceLock.h"
#include "platform/instance/RuntimeFolder.h"
#include "platform/storage/FilePath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kovrant::cli {

using macro::AssignmentRecord;
using macro::FunctionRecord;
using macro::MacroStore;

namespace {

enum class CommandKind { List, Export, Import };

constexpr SubCommand<CommandKind> Commands[] = {
    {"list", 1, "list [--json]", CommandKind::List},
    {"export", 3, "export NAME FILE", CommandKind::Export},
    {"import", 2, "import FILE", CommandKind::Import},
};

QString text(const std::u16string& name) {
    return QString::fromStdU16String(name);
}

bool isMacroType(const FunctionRecord& function) {
    return function.type() == uint8_t(macro::FunctionType::Macro);
}

// The loop mode as the device runs it, read from the function record.
QString loopMode(const FunctionRecord& function) {
    if (function.repeatAlways())
        return QStringLiteral("always");
    return function.repeatByte() ? QStringLiteral("times") : QStringLiteral("break");
}

QString describe(const FunctionRecord& function) {
    if (!isMacroType(function))
        return QStringLiteral("type %1").arg(function.type());
    const QString mode = loopMode(function);
    if (mode == QLatin1String("times"))
        return QStringLiteral("Repeat Times (%1)").arg(function.repeatByte());
    return mode == QLatin1String("always") ? QStringLiteral("Repeat Always")
                                           : QStringLiteral("Repeat Break");
}

QJsonObject toJson(int index, const AssignmentRecord& record) {
    const FunctionRecord& function = record.function();
    QJsonObject object{
        {QStringLiteral("index"), index},
        {QStringLiteral("name"), text(record.name())},
        {QStringLiteral("items"), function.itemCount()},
        {QStringLiteral("type"), function.type()},
    };
    if (isMacroType(function)) {
        object.insert(QStringLiteral("loop_mode"), loopMode(function));
        object.insert(QStringLiteral("repeat"), function.repeatByte());
    }
    return object;
}

int list(const MacroStore& store, bool json, QTextStream& out) {
    if (json) {
        QJsonArray array;
        for (int i = 0; i < store.count(); ++i)
            array.append(toJson(i, store.slot(i)));
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return 0;
    }
    for (int i = 0; i < store.count(); ++i) {
        const AssignmentRecord& record = store.slot(i);
        // One pass over the pattern, so a name holding "%1" stays as it is.
        out << QStringLiteral("%1  %2  %3 items  %4\n")
                   .arg(QString::number(i).rightJustified(3),
                        (u'"' + text(record.name()) + u'"').leftJustified(17),
                        QString::number(record.function().itemCount()).rightJustified(3),
                        describe(record.function()));
    }
    if (store.count() == 0)
        out << "no macros\n";
    return 0;
}

int exportMacro(MacroStore& store, const QString& name, const QString& file, QTextStream& out,
                QTextStream& err) {
    const int index = name.isEmpty() ? -1 : store.FindByName(name.toStdU16String());
    if (index == -1)
        return fail(err, Failed, QStringLiteral("no macro named '%1'").arg(name));
    if (store.slot(index).function().itemCount() == 0)
        return fail(err, Failed, QStringLiteral("macro '%1' has no items to export").arg(name));
    // The file carries the macro as stored, options included.
    store.current() = store.slot(index);
    if (!store.ExportCurrent(file))
        return fail(err, Failed, QStringLiteral("cannot write '%1'").arg(file));
    out << "exported '" << name << "' to " << file << "\n";
    return 0;
}

// Why an import must not go on, empty when it may: kovrant runs (it keeps the store in
// memory, and its next save would drop what an import adds), or whether it runs cannot be
// told. Asked under the store's lock: a kovrant that starts after the answer loads the store
// only once the import is in it.
QString importRefusal() {
    QString problem;
    const QString folder = platform::instanceRuntimeFolder(&problem);
    if (folder.isEmpty())
        return problem;
    platform::InstanceLock instance(folder);
    if (instance.acquire())
        return {};
    if (!instance.problem().isEmpty())
        return instance.problem();
    return QStringLiteral("kovrant is running and keeps the macro store; quit it before "
                          "importing macros");
}

int importMacro(MacroStore& store, const FileProblems& problems, const QString& file,
                QTextStream& out, QTextStream& err) {
    if (const QString reason = storage::unreadableFileReason(file); !reason.isEmpty())
        return fail(err, Failed, QStringLiteral("cannot read '%1': %2").arg(file, reason));
    const std::optional<AssignmentRecord> imported = macro::readMacroFile(file);
    if (!imported)
        return fail(err, Failed,
                    QStringLiteral("'%1' is not a macro file (%2 bytes with a valid checksum)")
                        .arg(file, QString::number(macro::MacroFileSize)));
    // Another import reads the store only after this one has saved it.
    const MacroStore::Lock lock(store);
    if (!lock.held())
        return fail(err, Failed, lock.problem());
    if (const QString refusal = importRefusal(); !refusal.isEmpty())
        return fail(err, Failed, refusal);
    store.Load(false);
    if (!problems.stop().isEmpty())
        return fail(err, Failed, problems.stop() + QStringLiteral("; nothing was imported"));
    if (store.isFull())
        return fail(
            err, Failed,
            QStringLiteral("the macro store is full (%1 macros)").arg(MacroStore::MaxMacros));
    // Without an editor there is no working copy whose options the macro could take:
    // it keeps the options of its file.
    store.current() = *imported;
    const int index = store.importRecord(*imported);
    if (index == -1)
        return fail(
            err, Failed,
            QStringLiteral("no free name for '%1' in the macro store").arg(text(imported->name())));
    if (!store.Save())
        return fail(err, Failed, QStringLiteral("cannot write '%1'").arg(store.path()));
    out << "imported '" << text(store.slot(index).name()) << "' as macro " << index << "\n";
    return 0;
}

} // namespace

int runMacros(const QStringList& arguments, bool json, QTextStream& out, QTextStream& err) {
    const auto* command = findSubCommand(Commands, QStringLiteral("macros"), arguments, err);
    if (!command)
        return UsageError;
    if (json && command->kind != CommandKind::List)
        return fail(err, UsageError, QStringLiteral("--json applies to 'macros list' only"));

    MacroStore store(MacroStore::defaultPath());
    FileProblems problems(err);
    store.onFileProblem = problems.report();
    if (command->kind == CommandKind::Import)
        return importMacro(store, problems, arguments[1], out, err);
    // Listing and exporting read the store: they write nothing to it, not even a new one.
    store.Load(false, storage::StoreAccess::ReadOnly);
    if (!problems.stop().isEmpty())
        return fail(err, Failed, problems.stop());
    return command->kind == CommandKind::List
               ? list(store, json, out)
               : exportMacro(store, arguments[1], arguments[2], out, err);
}

} // namespace kovrant::cli
