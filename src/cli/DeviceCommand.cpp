/*
 * Implements the command-line device commands info, read, apply, export, import and reset for one
 * model. runDeviceCommand resolves the model and rejects misplaced options before any state is
 * touched. A DeviceRun then takes the instance lock, builds the model's device object, checks that
 * the stored files are readable and dispatches. Commands that may write snapshot the config,
 * profile and macro files first, and put them back when the command fails. read, apply and reset
 * go through attach, which finds the normal-mode interface, checks the firmware range, loads the
 * profiles and reads the device before anything changes. info and export only read the stored
 * files.
 */
#include "DeviceCommand.h"

#include "FileProblems.h"
#include "FileSnapshot.h"
#include "HeadlessDeviceHost.h"
#include "SubCommand.h"
#include "app/DeviceFactory.h"
#include "app/ProfileImport.h"
#include "device/DeviceIdentities.h"
#include "device/TClassDeviceModel.h"
#include "device/TransferWait.h"
#include "macro/MacroStore.h"
#include "platform/hid/HidController.h"
#include "platform/instance/InstanceLock.h"
#include "platform/instance/RuntimeFolder.h"
#include "platform/storage/CheckedFile.h"
#include "platform/storage/FilePath.h"
#include "platform/storage/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace kovrant::cli {

namespace {

constexpr int ProfileCount = TClassDevice::ProfileCount;

enum class Kind { Info, Read, Apply, Export, Import, Reset };

// The number is how many words each form uses, the command name included. run and dispatch index
// words[1] and words[2] for the kinds listed with 2 and 3 without checking the length again.
constexpr SubCommand<Kind> Commands[] = {
    {"info", 1, "info [--json]", Kind::Info},
    {"read", 1, "read", Kind::Read},
    {"apply", 1, "apply [--profile N] [--activate] [--from FILE]", Kind::Apply},
    {"export", 3, "export N FILE", Kind::Export},
    {"import", 3, "import N FILE", Kind::Import},
    {"reset", 2, "reset N", Kind::Reset},
};

// The match ignores case. Only identities with the Device role are considered, and the first one
// whose model name matches is returned.
const UsbIdentity* deviceIdentity(const QString& word) {
    for (const UsbIdentity& identity : supportedIdentities())
        if (identity.role == IdentityRole::Device &&
            word.compare(QLatin1String(identity.model), Qt::CaseInsensitive) == 0)
            return &identity;
    return nullptr;
}

// A profile as the user counts them, 1 to 5, turned into the index 0 to 4.
std::optional<int> parseProfile(const QString& text) {
    // For example, "3" gives index 2, while "0", "abc" or a number above ProfileCount give
    // nothing.
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > ProfileCount)
        return std::nullopt;
    return number - 1;
}

QString hex4(int value) {
    // Pads to four hex digits, so 266 becomes "0x010a"; larger values keep all their digits.
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

// Reads little-endian UTF-16 units up to the first zero unit, and ignores an odd final byte. For
// example, bytes 41 00 42 00 00 00 give "AB".
QString utf16Text(std::span<const uint8_t> bytes) {
    QString text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// The span borrows the array's storage, so it is valid only while that QByteArray lives and is not
// modified.
std::span<const uint8_t> asSpan(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
}

// The same file, however the two paths are spelled.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    // Canonical paths resolve links but exist only for existing files. When either file is absent,
    // the cleaned absolute paths are compared instead, which does not see through links.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

// One run of a device command: the instance lock, the model's device object (the only
// one created) with its input reports routed to it, and the interface it attaches to.
class DeviceRun {
public:
    // problems_ writes to err. host_ is handed its report so that file problems met while the
    // device object loads profiles are collected in one place.
    DeviceRun(platform::HidController& controller, const UsbIdentity& identity, QTextStream& out,
              QTextStream& err)
        : controller_(controller)
        , identity_(identity)
        , model_(QString::fromLatin1(identity.model))
        , out_(out)
        , err_(err)
        , problems_(err)
        , host_(controller) {
        host_.onFileProblem = problems_.report();
    }
    // Runs before the members are destroyed, so the lambdas holding the raw device pointer are
    // disconnected while object_ still exists.
    ~DeviceRun() {
        for (const QMetaObject::Connection& connection : connections_)
            QObject::disconnect(connection);
    }
    DeviceRun(const DeviceRun&) = delete;
    DeviceRun& operator=(const DeviceRun&) = delete;

    int run(Kind kind, const QStringList& words, const DeviceCommandOptions& options);

private:
    // Writes the message and returns Failed, so a command can return the call directly.
    int error(const QString& message) { return fail(err_, Failed, message); }
    // For the steps that answer whether the command may go on.
    bool refuse(const QString& message) {
        fail(err_, Failed, message);
        return false;
    }

    int dispatch(Kind kind, const QStringList& words, const DeviceCommandOptions& options,
                 std::optional<int> profile);
    bool lockInstance();
    bool createDevice();
    // Refuses when something that cannot be read stands where a stored file belongs: a
    // read would fail (or, of a FIFO, hang) and a save replace it.
    bool checkStoredFiles(const QStringList& paths, bool readsOnly);
    // After the device object loaded its profiles: a file it could neither read nor set
    // aside stops the command.
    bool checkLoadedFiles();
    ProfileStore& store() { return device_->profiles(); }
    // The record of a stored profile file when the file is a valid one; nothing else.
    std::optional<QByteArray> storedRecord(const QString& path) const;
    bool isOwnProfileFile(const QString& path) const;

    // Looks for the model's interface in normal mode; the message says why there is none
    // it could use.
    platform::HidDevice* findInterface(QString& problem);
    // Attaches as the program does when the device is plugged in, which reads it.
    bool attach();
    // Why the operation begun last failed, as the device object says it; empty when it
    // went through.
    QString operationProblem() const;
    // Pointer values the session refused do not fail a command; the user hears of them.
    void warnAboutSessionSettings();

    int info(bool json);
    int read();
    int apply(const DeviceCommandOptions& options);
    int exportProfile(int profile, const QString& file);
    int importProfile(int profile, const QString& file);
    int reset(int profile);

    // Refuses a file that is not one valid profile record of this model.
    bool checkImportFile(const QString& file);
    QString profileLabel(int profile);

    platform::HidController& controller_;
    const UsbIdentity& identity_;
    const QString model_;
    QTextStream& out_;
    QTextStream& err_;
    FileProblems problems_;
    std::unique_ptr<platform::InstanceLock> lock_;
    HeadlessDeviceHost host_;
    std::unique_ptr<TClassDevice> object_;
    TClassDeviceModel* device_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
};

int DeviceRun::run(Kind kind, const QStringList& words, const DeviceCommandOptions& options) {
    std::optional<int> profile;
    // The profile number is checked before the lock is taken, so a bad number is a usage error
    // that touches nothing.
    if (kind == Kind::Export || kind == Kind::Import || kind == Kind::Reset) {
        profile = parseProfile(words[1]);
        if (!profile)
            return fail(err_, UsageError,
                        QStringLiteral("a profile is numbered 1 to %1, not '%2'")
                            .arg(ProfileCount)
                            .arg(words[1]));
    }
    if (!lockInstance() || !createDevice())
        return Failed;
    // Lists every file a command may read or write: the config, each profile file and, for
    // commands that write, the macro store.
    QStringList stored{store().configPath()};
    for (int p = 0; p < ProfileCount; ++p)
        stored << store().profilePath(p);
    const bool readsOnly = kind == Kind::Info || kind == Kind::Export;
    if (!readsOnly)
        stored << macro::MacroStore::defaultPath();
    if (!checkStoredFiles(stored, readsOnly))
        return Failed;
    if (readsOnly)
        return dispatch(kind, words, options, profile);
    // What the device object saves on its way stays only when the command succeeds.
    const FileSnapshot before(stored);
    // The snapshot is taken only after the files were found readable. A nonzero result triggers
    // the restore; if the restore fails, an extra message is printed but the command's own result
    // is still returned.
    const int result = dispatch(kind, words, options, profile);
    if (result != 0 && !before.restore())
        error(QStringLiteral("some files in %1 could not be put back as they were")
                  .arg(QDir::toNativeSeparators(host_.configFolder())));
    return result;
}

int DeviceRun::dispatch(Kind kind, const QStringList& words, const DeviceCommandOptions& options,
                        std::optional<int> profile) {
    switch (kind) {
    case Kind::Info:
        return info(options.json);
    case Kind::Read:
        return read();
    case Kind::Apply:
        return apply(options);
    case Kind::Export:
        return exportProfile(*profile, words[2]);
    case Kind::Import:
        return importProfile(*profile, words[2]);
    case Kind::Reset:
        return reset(*profile);
    }
    // Reached only for a Kind value outside the listed enumerators.
    return Failed;
}

// The running program owns the devices and their files; two writers would undo each
// other. The lock stays held for the whole command, so the program cannot start in the
// middle of it either.
bool DeviceRun::lockInstance() {
    QString problem;
    const QString folder = platform::instanceRuntimeFolder(&problem);
    // Without the lock nothing keeps the program from starting in the middle of a write.
    if (folder.isEmpty())
        return refuse(problem);
    lock_ = std::make_unique<platform::InstanceLock>(folder);
    // A failed acquire with no problem text is read as another holder of the lock, which the
    // message takes to be the running program.
    if (lock_->acquire())
        return true;
    if (!lock_->problem().isEmpty())
        return refuse(lock_->problem());
    return refuse(QStringLiteral("kovrant is running and owns the devices; quit it before using "
                                 "device commands"));
}

bool DeviceRun::checkStoredFiles(const QStringList& paths, bool readsOnly) {
    for (const QString& path : paths) {
        QString problem;
        // Only the Unreadable state stops the command; every other state the checker reports lets
        // it go on. Writing commands add "nothing was done" because this check runs before any
        // write.
        if (storage::checkRegularFile(path, &problem) == storage::FileState::Unreadable)
            return refuse(QStringLiteral("cannot read '%1': %2%3")
                              .arg(path, problem,
                                   readsOnly ? QString() : QStringLiteral("; nothing was done")));
    }
    return true;
}

bool DeviceRun::checkLoadedFiles() {
    // stop() holds text only for reported problems that must halt the command; warnings alone let
    // it continue.
    if (problems_.stop().isEmpty())
        return true;
    return refuse(problems_.stop() + QStringLiteral("; nothing was done"));
}

bool DeviceRun::createDevice() {
    for (const DeviceConstructor& construct : supportedDeviceConstructors()) {
        // Each constructor builds a full object just to learn its IDs. Objects for other
        // identities are destroyed at the end of their iteration.
        std::unique_ptr<TClassDevice> object = construct(host_);
        if (findIdentity(uint16_t(object->VendorId), uint16_t(object->ProductId)) != &identity_)
            continue;
        // Only models derived from TClassDeviceModel keep profiles. A matching object of another
        // class ends the search with a refusal rather than trying further constructors.
        device_ = dynamic_cast<TClassDeviceModel*>(object.get());
        if (!device_)
            return refuse(
                QStringLiteral("the %1 keeps no profiles kovrantctl can work on").arg(model_));
        object_ = std::move(object);
        break;
    }
    if (!object_)
        return refuse(QStringLiteral("no device class for the %1").arg(model_));
    TClassDevice* device = object_.get();
    // The lambda keeps a raw pointer; that is sound only because the destructor removes the
    // connection before object_ is released.
    connections_.push_back(QObject::connect(
        &controller_, &platform::HidController::deviceData,
        [device](platform::HidDevice* hid, quint8 reportId, const QByteArray& data) {
            device->RouteInputReport(hid, reportId, asSpan(data));
        }));
    // A wait on an interface that just went ends now rather than at its deadline.
    connections_.push_back(QObject::connect(&controller_, &platform::HidController::deviceChange,
                                            [] { TransferWait::wakeAll(); }));
    // Enumeration comes after both connections are made, so reports and device changes raised
    // during it reach the device object.
    controller_.enumerate();
    return true;
}

std::optional<QByteArray> DeviceRun::storedRecord(const QString& path) const {
    const ProfileStore& profiles = device_->profiles();
    // Reads exactly the format's record size. A file of another length, or one that fails the
    // model's validity check, yields nothing.
    std::optional<QByteArray> bytes =
        storage::readExactly(path, qint64(profiles.format().recordSize));
    if (!bytes || !profiles.isValidRecord(asSpan(*bytes)))
        return std::nullopt;
    return bytes;
}

bool DeviceRun::isOwnProfileFile(const QString& path) const {
    // Uses sameFile, so another spelling of a profile file's path still counts as that file.
    for (int p = 0; p < ProfileCount; ++p)
        if (sameFile(path, device_->profiles().profilePath(p)))
            return true;
    return false;
}

platform::HidDevice* DeviceRun::findInterface(QString& problem) {
    platform::HidDevice* bootloader = nullptr;
    // An accepted interface with the model's own IDs is returned at once. An accepted one with
    // other IDs is taken as the bootloader and only changes the message.
    for (platform::HidDevice* hid : controller_.devices()) {
        if (!object_->Accepts(*hid))
            continue;
        if (hid->vendorId() == object_->VendorId && hid->productId() == object_->ProductId)
            return hid;
        bootloader = hid;
    }
    problem =
        bootloader
            ? QStringLiteral("the %1 is in its bootloader; update its firmware first").arg(model_)
            : QStringLiteral("no %1 is plugged in").arg(model_);
    return nullptr;
}

bool DeviceRun::attach() {
    QString problem;
    platform::HidDevice* hid = findInterface(problem);
    if (!hid)
        return refuse(problem);
    if (!hid->isAccessible())
        return refuse(QStringLiteral("cannot open %1: %2")
                          .arg(hid->path(), controller_.backend().accessHint()));
    const int version = hid->versionNumber();
    // The range is inclusive on both ends. For example, with limits 0x0100 to 0x0120, version
    // 0x0120 passes and 0x0121 is refused before anything is loaded.
    if (version < object_->MinFirmwareVersion() || version > object_->MaxFirmwareVersion())
        return refuse(QStringLiteral("firmware %1 of the %2 is not supported (%3 to %4); nothing "
                                     "was read or written")
                          .arg(hex4(version), model_, hex4(object_->MinFirmwareVersion()),
                               hex4(object_->MaxFirmwareVersion())));
    // Profiles are loaded only once the firmware passes, so a refused device leaves the stored
    // files as they are.
    object_->LoadProfiles();
    if (!checkLoadedFiles())
        return false;
    // Begun before CheckConnection, so the outcome and problem read below describe this attach
    // only.
    object_->BeginOperation();
    // Any result other than 1 fails the attach. The message depends on whether the interface is
    // still plugged in.
    if (object_->CheckConnection() != 1) {
        if (!hid->isPluggedIn())
            return refuse(QStringLiteral("the %1 was unplugged; nothing was done").arg(model_));
        return refuse(QStringLiteral("cannot open %1: %2").arg(hid->path(), hid->lastError()));
    }
    // The attach reads the device and may write back what it holds wrongly; only a
    // problem before that write left the device as it was.
    if (const QString problemText = operationProblem(); !problemText.isEmpty())
        return refuse(QStringLiteral("%1; %2the files are as they were")
                          .arg(problemText, object_->LastWriteComplete()
                                                ? QStringLiteral("nothing was done, ")
                                                : QString()));
    return true;
}

QString DeviceRun::operationProblem() const {
    // Done gives empty text, which every caller reads as success.
    switch (object_->LastOutcome()) {
    case DeviceOutcome::Done:
        return {};
    case DeviceOutcome::NoDevice:
        // Only an unplug takes the device away in the middle of a command.
        return QStringLiteral("the %1 was unplugged").arg(model_);
    default:
        return object_->LastProblem();
    }
}

void DeviceRun::warnAboutSessionSettings() {
    if (!host_.sessionProblems().isEmpty())
        err_ << "kovrantctl: warning: " << host_.sessionProblems().join(QStringLiteral("; "))
             << "\n";
}

// Passes the whole record to utf16Text, which stops at the first zero unit, so only the leading
// name text appears, as in "profile 2 (name)".
QString DeviceRun::profileLabel(int profile) {
    return QStringLiteral("profile %1 (%2)")
        .arg(profile + 1)
        .arg(utf16Text(object_->GetProfileRecord(profile, nullptr)));
}

int DeviceRun::info(bool json) {
    platform::HidDevice* found = nullptr;
    bool bootloader = false;
    // A normal-mode interface ends the search. A bootloader is remembered only until a normal-mode
    // one turns up later in the list.
    for (platform::HidDevice* hid : controller_.devices()) {
        if (!object_->Accepts(*hid))
            continue;
        found = hid;
        bootloader = hid->vendorId() != object_->VendorId || hid->productId() != object_->ProductId;
        if (!bootloader)
            break;
    }
    // version is -1 unless a normal-mode interface was found. In that case the JSON firmware
    // fields are null and the text skips the firmware line, so supported is never shown for -1.
    const int version = found && !bootloader ? found->versionNumber() : -1;
    const bool supported =
        version >= object_->MinFirmwareVersion() && version <= object_->MaxFirmwareVersion();

    struct Stored {
        QString name;
        bool valid;
    };
    std::vector<Stored> profiles;
    const auto valid = [this](const QByteArray& bytes) {
        return store().isValidRecord(asSpan(bytes));
    };
    for (int p = 0; p < ProfileCount; ++p) {
        // A missing or damaged file becomes the default profile at the next load; only a
        // command that writes sets a damaged one aside.
        const storage::CheckedLoad record =
            storage::loadCheckedFile(store().profilePath(p), qint64(store().format().recordSize),
                                     valid, storage::StoreAccess::ReadOnly);
        // Every problem goes to problems_. The command fails only after all profiles are checked,
        // and only if one of them is marked as a stop.
        if (record.problem)
            problems_.add(*record.problem);
        // A valid record shows the name in its first NameBytes bytes. A missing or invalid one
        // shows PROFILE followed by its 1-based number and is marked as not stored.
        profiles.push_back({record.bytes
                                ? utf16Text(asSpan(*record.bytes).first(ProfileStore::NameBytes))
                                : QStringLiteral("PROFILE%1").arg(p + 1),
                            record.bytes.has_value()});
    }
    if (!problems_.stop().isEmpty())
        return error(problems_.stop());

    if (json) {
        QJsonArray list;
        for (int p = 0; p < ProfileCount; ++p)
            list.append(QJsonObject{{QStringLiteral("number"), p + 1},
                                    {QStringLiteral("name"), profiles[size_t(p)].name},
                                    {QStringLiteral("stored"), profiles[size_t(p)].valid}});
        // ActiveProfile and ShownProfile are zero-based and are printed one higher. path is null
        // when no accepted interface was found, even though a bootloader path is given.
        QJsonObject object{
            {QStringLiteral("model"), model_},
            {QStringLiteral("present"), found != nullptr && !bootloader},
            {QStringLiteral("bootloader"), bootloader},
            {QStringLiteral("path"), found ? QJsonValue(found->path()) : QJsonValue()},
            {QStringLiteral("firmware_version"), version >= 0 ? QJsonValue(version) : QJsonValue()},
            {QStringLiteral("firmware_supported"),
             version >= 0 ? QJsonValue(supported) : QJsonValue()},
            {QStringLiteral("active_profile"), object_->ActiveProfile + 1},
            {QStringLiteral("shown_profile"), object_->ShownProfile + 1},
            {QStringLiteral("profiles"), list},
        };
        out_ << QJsonDocument(object).toJson(QJsonDocument::Indented);
        return 0;
    }
    out_ << model_ << "\n";
    if (!found)
        out_ << "  present         no\n";
    else if (bootloader)
        out_ << "  present         in its bootloader (" << found->path() << ")\n";
    else
        out_ << "  present         yes (" << found->path() << ")\n";
    if (version >= 0)
        out_ << "  firmware        " << hex4(version)
             << (supported ? ", supported" : ", not supported") << " ("
             << hex4(object_->MinFirmwareVersion()) << " to " << hex4(object_->MaxFirmwareVersion())
             << ")\n";
    out_ << "  active profile  " << object_->ActiveProfile + 1 << "\n"
         << "  shown profile   " << object_->ShownProfile + 1 << "\n"
         << "  profiles\n";
    for (int p = 0; p < ProfileCount; ++p)
        out_ << "    " << p + 1 << "  " << profiles[size_t(p)].name
             << (profiles[size_t(p)].valid ? "" : "  (defaults: no valid file yet)") << "\n";
    return 0;
}

// Attaches, which itself reads the device. Nothing is written here beyond what attach may write
// back.
int DeviceRun::read() {
    if (!attach())
        return Failed;
    out_ << "read the " << model_ << "; active profile " << object_->ActiveProfile + 1 << "\n";
    for (const QString& line : device_->DeviceDetails())
        out_ << "  " << line << "\n";
    for (int p = 0; p < ProfileCount; ++p)
        out_ << "  " << profileLabel(p) << "\n";
    warnAboutSessionSettings();
    return 0;
}

// Checks in order that the file can be read, is not one of this model's own profile files, and
// holds exactly one valid record of the model's size.
bool DeviceRun::checkImportFile(const QString& file) {
    if (const QString reason = storage::unreadableFileReason(file); !reason.isEmpty())
        return refuse(QStringLiteral("cannot read '%1': %2").arg(file, reason));
    if (isOwnProfileFile(file))
        return refuse(
            QStringLiteral("'%1' is one of the %2's own profile files").arg(file, model_));
    if (!storedRecord(file))
        return refuse(
            QStringLiteral("'%1' is not a profile of the %2 (%3 bytes with a valid checksum)")
                .arg(file, model_)
                .arg(store().format().recordSize));
    return true;
}

int DeviceRun::apply(const DeviceCommandOptions& options) {
    std::optional<int> profile;
    if (!options.profile.isEmpty()) {
        // --profile is parsed here rather than in run, since apply takes its profile as an option
        // and not as a word.
        profile = parseProfile(options.profile);
        if (!profile)
            return fail(err_, UsageError,
                        QStringLiteral("a profile is numbered 1 to %1, not '%2'")
                            .arg(ProfileCount)
                            .arg(options.profile));
    }
    // A bad file is refused before the device is touched, so nothing changes at all.
    if (!options.from.isEmpty() && !checkImportFile(options.from))
        return Failed;
    if (!attach())
        return Failed;
    // The shown profile is set directly: showing it on a page would preview it live.
    const int target = profile.value_or(object_->ShownProfile);
    object_->ShownProfile = target;
    int macros = 0;
    if (!options.from.isEmpty()) {
        // The file goes into the target profile before Apply. Any macro buttons it carries are
        // merged into the macro store, and the count is used only in the message.
        if (!object_->TransferProfileFile(true, target, options.from))
            return error(QStringLiteral("'%1' could not be imported").arg(options.from));
        macros = mergeImportedMacros(*object_, target, *host_.macroStore());
    }
    // Started again so that the outcome checked below belongs to Apply, not to the import or the
    // attach.
    object_->BeginOperation();
    object_->Apply(options.activate);
    if (const QString problem = operationProblem(); !problem.isEmpty())
        return error(QStringLiteral("%1; profile %2 was not applied, the files are as they were")
                         .arg(problem)
                         .arg(target + 1));
    if (!options.from.isEmpty())
        out_ << "imported " << options.from << " into profile " << target + 1
             << (macros ? QStringLiteral(" (%1 macro buttons)").arg(macros) : QString()) << "\n";
    out_ << "applied " << profileLabel(target) << " to the " << model_;
    // Models that write every profile make the written one active whether asked or not.
    if (object_->ActiveProfile == target)
        out_ << "; it is the active profile now";
    out_ << "\n";
    warnAboutSessionSettings();
    return 0;
}

// The stored file is copied as it is: loading the profiles would replace any damaged
// file of the five on disk, which an export must not do.
int DeviceRun::exportProfile(int profile, const QString& file) {
    // Writing the export onto a profile file would replace the stored profile itself.
    if (isOwnProfileFile(file))
        return error(QStringLiteral("'%1' is one of the %2's own profile files").arg(file, model_));
    const std::optional<QByteArray> record = storedRecord(store().profilePath(profile));
    if (!record)
        return error(QStringLiteral("profile %1 of the %2 has no valid file in %3; nothing was "
                                    "exported")
                         .arg(profile + 1)
                         .arg(model_, QDir::toNativeSeparators(host_.configFolder())));
    // The record is written exactly as it was read, so the exported file has the stored length and
    // checksum.
    if (!storage::writeWhole(file, *record))
        return error(QStringLiteral("cannot write '%1'").arg(file));
    out_ << "exported profile " << profile + 1 << " ("
         << utf16Text(asSpan(*record).first(ProfileStore::NameBytes)) << ") to " << file << "\n";
    return 0;
}

int DeviceRun::importProfile(int profile, const QString& file) {
    if (!checkImportFile(file))
        return Failed;
    // Unlike apply and reset, import does not call attach, so no interface lookup or firmware
    // check is made. Profiles are loaded and checked before the transfer.
    object_->LoadProfiles();
    if (!checkLoadedFiles())
        return Failed;
    if (!object_->TransferProfileFile(true, profile, file))
        return error(QStringLiteral("'%1' could not be imported").arg(file));
    const int macros = mergeImportedMacros(*object_, profile, *host_.macroStore());
    object_->BeginOperation();
    object_->SaveProfiles();
    // Any outcome other than Done fails the command, and run then restores the snapshot taken
    // before dispatch.
    if (object_->LastOutcome() != DeviceOutcome::Done)
        return error(QStringLiteral("cannot write %1").arg(store().profilePath(profile)));
    out_ << "imported " << file << " into " << profileLabel(profile);
    if (macros)
        out_ << "; " << macros << " macro button" << (macros == 1 ? "" : "s")
             << " merged into the macro store";
    out_ << "\n";
    return 0;
}

int DeviceRun::reset(int profile) {
    if (!attach())
        return Failed;
    // ResetToDefaults is given no profile number; the target is set as the shown profile just
    // before, as in apply.
    object_->ShownProfile = profile;
    object_->BeginOperation();
    object_->ResetToDefaults();
    if (const QString problem = operationProblem(); !problem.isEmpty())
        return error(QStringLiteral("%1; profile %2 was not reset, the files are as they were")
                         .arg(problem)
                         .arg(profile + 1));
    out_ << "reset " << profileLabel(profile) << " of the " << model_
         << " to its defaults; it is the active profile now\n";
    warnAboutSessionSettings();
    return 0;
}

} // namespace

bool isDeviceModel(const QString& word) {
    return deviceIdentity(word) != nullptr;
}

int runDeviceCommand(platform::HidController& controller, const QString& model,
                     const QStringList& words, const DeviceCommandOptions& options,
                     QTextStream& out, QTextStream& err) {
    const UsbIdentity* identity = deviceIdentity(model);
    if (!identity)
        return fail(err, UsageError, QStringLiteral("unknown model '%1'").arg(model));
    // The model's canonical name is passed on, so messages show it as the identity spells it
    // rather than as typed.
    const auto* command =
        findSubCommand(Commands, QString::fromLatin1(identity->model), words, err);
    if (!command)
        return UsageError;
    // The option checks run before DeviceRun is built, so a misplaced option never takes the lock
    // or creates a device object.
    if (options.json && command->kind != Kind::Info)
        return fail(err, UsageError, QStringLiteral("--json applies to 'info' only"));
    const bool applyOptions =
        !options.profile.isEmpty() || options.activate || !options.from.isEmpty();
    if (applyOptions && command->kind != Kind::Apply)
        return fail(err, UsageError,
                    QStringLiteral("--profile, --activate and --from apply to 'apply' only"));
    DeviceRun run(controller, *identity, out, err);
    return run.run(command->kind, words, options);
}

} // namespace kovrant::cli
