// kovrantctl's device commands as a user runs them: a real process on emulated devices,
// with a configuration folder and a runtime folder of its own.
#include "KovrantctlProcess.h"
#include "device/ProfileFormat.h"
#include "device/ProfileStore.h"
#include "macro/AssignmentRecord.h"
#include "macro/FunctionBuilders.h"
#include "macro/MacroStore.h"
#include "platform/instance/InstanceLock.h"
#include "platform/instance/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace kovrant {
namespace {

// Time limit in milliseconds for every kovrantctl run made through run(). The FIFO test passes its
// own shorter limit instead.
constexpr int TimeoutMs = 30000;
// Byte size of a whole RV31 profile file, checksum included. The import refusal message quotes the
// same 22351.
constexpr size_t Rv31RecordSize = 22351;
// Start of the first button's assignment record. The tests reach button n at this offset plus (n -
// 1) * 295, so button 5 starts at 1084 + 4 * 295 = 2264.
constexpr size_t ButtonRecordsOffset = 1084;
// The settings block runs from here for 59 bytes, to byte 22222, well inside the 22351-byte
// record. Its last two bytes hold a checksum of its own, apart from the record's.
constexpr size_t SettingsBlockOffset = 22164;
constexpr size_t SettingsBlockBytes = 59;
// 22164 + 7 = 22171 lies inside the settings block, so changing this byte means restamping the
// block checksum, as putDpiCode does.
constexpr size_t FirstDpiCodeOffset = SettingsBlockOffset + 7;

using test::fileBytes;
using test::Finished;

// Writes bytes over path, truncating any earlier content. Its ASSERTs end only this helper on
// failure, not the calling test, so a caller goes on with whatever file was left.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Stores text as little-endian UTF-16 code units after zeroing the whole field, so a short name
// leaves zero padding behind it. The field must hold twice text.size() bytes: "Sniper" takes 12.
void storeUtf16(std::span<uint8_t> field, std::u16string_view text) {
    std::fill(field.begin(), field.end(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        field[2 * i] = uint8_t(text[i]);
        field[2 * i + 1] = uint8_t(text[i] >> 8);
    }
}

// Gives each test a fresh temporary folder with "run" and "files" subfolders. "config" is never
// created here, so a test can check that a command did not create it either.
class KovrantctlDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("run")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("files")));
    }

    // Runs kovrantctl with the fixture's environment and the common time limit. A crash counts as
    // a test failure, but the result is still returned so the caller's own checks also run.
    // fileSizeLimit is passed on only when given.
    Finished run(const QStringList& arguments, std::optional<rlim_t> fileSizeLimit = {}) {
        Finished finished = test::runKovrantctl(arguments, TimeoutMs, environment(), fileSizeLimit);
        EXPECT_FALSE(finished.crashed);
        return finished;
    }

    QProcessEnvironment environment() const { return test::isolatedEnvironment(dir_.path()); }

    // None of these create their folder. filePath({}) is the "files" folder itself; tests use it
    // as a store folder and as an argument that names a folder.
    QString configDir() const { return dir_.filePath(QStringLiteral("config")); }
    QString runtimeDir() const { return dir_.filePath(QStringLiteral("run")); }
    QString filePath(const QString& name) const { return dir_.filePath("files/" + name); }
    // Profile numbers count from 1 here, so profilePath(2) is ".../config/Default2.RV31".
    QString profilePath(int number) const {
        return configDir() + QStringLiteral("/Default%1.RV31").arg(number);
    }

    // Every file of the configuration folder with a digest of its content.
    QMap<QString, QString> configFiles() const {
        // Maps each bare file name to a hex SHA-1 of its bytes. Comparing two snapshots therefore
        // catches any added, removed or rewritten file, and a folder that does not exist gives an
        // empty map.
        QMap<QString, QString> files;
        QDirIterator it(configDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(
                QFileInfo(path).fileName(),
                QString::fromLatin1(
                    QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1).toHex()));
        }
        return files;
    }

    // A valid RV31 profile file in folder, with the given name and linked program; edit
    // changes the record before its checksum is stamped.
    void storeProfile(const QString& folder, int number, std::u16string_view name,
                      std::u16string_view program = u"",
                      const std::function<void(std::span<uint8_t>)>& edit = {}) {
        // ProfileStore slots count from 0, so profile number 2 is slot 1. Defaults go in first, so
        // every field not set below still holds a valid value.
        ProfileStore store(*findProfileFormat("RV31"), folder, {});
        store.setDefaults(number - 1);
        const std::span<uint8_t> record = store.record(number - 1);
        storeUtf16(record.subspan(ProfileStore::NameOffset, ProfileStore::NameBytes), name);
        storeUtf16(
            record.subspan(ProfileStore::LinkedProgramOffset, ProfileStore::LinkedProgramBytes),
            program);
        // edit sees the record after both names are written and before save. Any bytes it changes
        // are therefore covered by the checksum that save stamps.
        if (edit)
            edit(record);
        ASSERT_TRUE(store.save(number - 1));
    }

    // Removed with its content when the fixture is destroyed, so each test starts with no
    // configuration and no runtime state.
    QTemporaryDir dir_;
};

// Checks that all of stderr is one message: it starts with "kovrantctl: ", contains text, and has
// exactly one newline. A second message, or one without a final newline, fails the check.
void expectOneErrorLine(const Finished& result, const char* text) {
    EXPECT_TRUE(result.err.startsWith("kovrantctl: ")) << result.err.toStdString();
    EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(text)) << result.err.toStdString();
}

TEST_F(KovrantctlDevice, UsageMistakesAreRefusedBeforeAnythingHappens) {
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"RV31"}, "needs a command"},
        {{"RV31", "flash"}, "unknown RV31 command 'flash'"},
        {{"rv31", "export", "2"}, "usage: RV31 export N FILE"},
        {{"RV31", "reset", "0"}, "numbered 1 to 5, not '0'"},
        {{"RV31", "reset", "6"}, "numbered 1 to 5, not '6'"},
        {{"RV31", "export", "two", "x.RV31"}, "numbered 1 to 5, not 'two'"},
        {{"RV31", "apply", "--profile", "9"}, "numbered 1 to 5, not '9'"},
        {{"RV31", "read", "--json"}, "--json applies to 'info' only"},
        {{"RV31", "export", "1", "x", "--activate"}, "apply to 'apply' only"},
        {{"devices", "--from", "x"}, "apply to 'MODEL apply' only"},
        {{"RV31", "apply", "--from", ""}, "--from needs a file"},
        {{"--sim-log", "/nonexistent-kovrant-folder/log.txt", "RV31", "read"}, "no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Each case runs with an emulated RV31 present, so a refusal cannot come from a device
        // that is absent. Usage mistakes must exit with 2.
        const Finished result = run(QStringList{"--simulate", "RV31"} + c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        expectOneErrorLine(result, c.message);
    }
    // No case may create the configuration folder, and the --sim-log case must not create the
    // folder its path names.
    EXPECT_FALSE(QFileInfo::exists(configDir()));
    EXPECT_FALSE(QFileInfo::exists("/nonexistent-kovrant-folder"));
}

TEST_F(KovrantctlDevice, DeviceCommandsRefuseWhileKovrantRuns) {
    storeProfile(configDir(), 1, u"Mine");
    const auto before = configFiles();
    // The lock is taken in this test process, so this process's runtime folder is pointed at the
    // test's own run folder before instanceRuntimeFolder() is asked for it.
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
    platform::InstanceLock running(platform::instanceRuntimeFolder());
    // While running holds the lock, every device command below must refuse.
    ASSERT_TRUE(running.acquire());
    const QString exported = filePath("out.RV31");
    for (const QStringList& words : {QStringList{"info"},
                                     {"read"},
                                     {"apply", "--activate"},
                                     {"export", "1", exported},
                                     {"import", "2", profilePath(1)},
                                     {"reset", "1"}}) {
        SCOPED_TRACE(words.join(' ').toStdString());
        // Exit code 1 marks a refusal at run time, as against 2 for usage mistakes. Nothing may
        // reach stdout.
        const Finished result = run(QStringList{"--simulate", "RV31", "RV31"} + words);
        EXPECT_EQ(result.exitCode, 1);
        expectOneErrorLine(result, "kovrant is running");
        EXPECT_TRUE(result.out.isEmpty());
    }
    // The configuration is unchanged and the export target was never created.
    EXPECT_EQ(configFiles(), before);
    EXPECT_FALSE(QFileInfo::exists(exported));
}

// Without the instance lock nothing would keep kovrant from starting in the middle of a
// write, so a lock that cannot be taken refuses the command, naming why.
TEST_F(KovrantctlDevice, AnUnusableRuntimeFolderOrLockRefusesDeviceCommands) {
    storeProfile(configDir(), 1, u"Mine");
    const auto before = configFiles();
    // The folder that holds instance.lock under the runtime folder. Each case spoils it in a
    // different way.
    const QString folder = runtimeDir() + QStringLiteral("/kovrant");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* says;
    };
    const Case cases[] = {
        {"a file in place of the folder", [&] { writeFile(folder, "x"); }, "is not a folder"},
        {"a folder in place of the lock",
         [&] { QDir().mkpath(folder + QStringLiteral("/instance.lock")); },
         "cannot open the instance lock"},
        {"a folder of another user",
         [&] {
             QDir().mkpath(folder);
             // Handing the folder to another owner id works only as root; any other user skips
             // this case.
             if (::chown(QFile::encodeName(folder).constData(), 65534, 65534) != 0)
                 GTEST_SKIP() << "only root can give the folder to another user";
         },
         "belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty run folder, so what one case placed there cannot reach
        // the next.
        QDir(runtimeDir()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(runtimeDir()));
        c.arrange();
        // GTEST_SKIP inside the lambda returns only from the lambda, so the skip is checked here
        // and ends the test.
        if (::testing::Test::IsSkipped())
            return;
        const Finished result = run({"--simulate", "RV31", "RV31", "apply", "--activate"});
        EXPECT_EQ(result.exitCode, 1);
        expectOneErrorLine(result, c.says);
        EXPECT_EQ(configFiles(), before);
    }
}

TEST_F(KovrantctlDevice, CommandsThatNeedTheDeviceFailWithoutItAndChangeNothing) {
    storeProfile(configDir(), 2, u"Kept");
    const auto before = configFiles();
    // Other is stored in the files folder, which lies outside the configuration folder, so
    // configFiles() does not see it and before still matches.
    storeProfile(filePath({}), 1, u"Other");
    struct Case {
        const char* simulate;
        QStringList words;
        const char* message;
    };
    const Case cases[] = {
        {"RV53", {"read"}, "no RV31 is plugged in"},
        {"RV53",
         {"apply", "--profile", "1", "--from", filePath("Default1.RV31")},
         "no RV31 is plugged in"},
        {"RV53", {"reset", "2"}, "no RV31 is plugged in"},
        {"RV31-BOOT", {"apply"}, "in its bootloader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        // An emulated RV53 gives a setup with no RV31 attached; RV31-BOOT gives one in its
        // bootloader. Each must exit 1 and leave the stored files alone.
        const Finished result = run(QStringList{"--simulate", c.simulate, "RV31"} + c.words);
        EXPECT_EQ(result.exitCode, 1);
        expectOneErrorLine(result, c.message);
        EXPECT_EQ(configFiles(), before);
    }
}

TEST_F(KovrantctlDevice, InfoTellsPresenceFirmwareAndStoredProfilesWithoutWriting) {
    storeProfile(configDir(), 2, u"Sniper");
    ASSERT_TRUE(QDir(configDir()).exists());
    // ActiveProfile counts from 0, so the 2 written here is reported below as profile 3.
    writeFile(configDir() + "/Config_RV31.ini", "[Setting]\nActiveProfile=2\n");
    writeFile(profilePath(4), QByteArray(100, 'x')); // damaged
    // The snapshot includes the damaged profile 4, so info may not repair or set it aside.
    const auto before = configFiles();

    const Finished present = run({"--simulate", "RV31", "RV31", "info", "--json"});
    ASSERT_EQ(present.exitCode, 0) << present.err.toStdString();
    const QJsonObject info = QJsonDocument::fromJson(present.out).object();
    EXPECT_EQ(info["model"].toString(), "RV31");
    EXPECT_TRUE(info["present"].toBool());
    EXPECT_EQ(info["path"].toString(), "sim/RV31");
    // A version absent from the JSON reads as -1, which lies outside the accepted range, so
    // firmware_supported must then be false.
    const int version = info["firmware_version"].toInt(-1);
    EXPECT_EQ(info["firmware_supported"].toBool(), version >= 0x0200 && version <= 0x0299);
    EXPECT_EQ(info["active_profile"].toInt(), 3);
    EXPECT_EQ(info["shown_profile"].toInt(), 3);
    const QJsonArray profiles = info["profiles"].toArray();
    ASSERT_EQ(profiles.size(), 5);
    const QStringList names{"PROFILE1", "Sniper", "PROFILE3", "PROFILE4", "PROFILE5"};
    // Only profile 2 has a valid file. The others, damaged profile 4 included, show default names
    // and are not stored.
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(profiles[p]["number"].toInt(), p + 1);
        EXPECT_EQ(profiles[p]["name"].toString(), names[p]);
        EXPECT_EQ(profiles[p]["stored"].toBool(), p == 1);
    }

    // With an RV53 emulated, no RV31 is present, yet info still succeeds and lists the stored
    // profiles from the files in its text form.
    const Finished absent = run({"--simulate", "RV53", "RV31", "info"});
    ASSERT_EQ(absent.exitCode, 0) << absent.err.toStdString();
    EXPECT_TRUE(absent.out.contains("present         no\n")) << absent.out.toStdString();
    EXPECT_TRUE(absent.out.contains("    2  Sniper\n")) << absent.out.toStdString();
    EXPECT_TRUE(absent.out.contains("    4  PROFILE4  (defaults: no valid file yet)\n"));
    // Without a device there is no firmware line at all.
    EXPECT_FALSE(absent.out.contains("firmware"));
    // Neither info run wrote anything.
    EXPECT_EQ(configFiles(), before);
}

TEST_F(KovrantctlDevice, ExportThenImportIntoAnotherProfileGivesTheSameRecord) {
    storeProfile(configDir(), 2, u"Sniper", u"/usr/games/quake");
    const QString exported = filePath("sniper.RV31");
    // Neither export nor import gets --simulate: both work on files alone.
    const Finished out = run({"RV31", "export", "2", exported});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    EXPECT_EQ(out.out, "exported profile 2 (Sniper) to " + exported.toUtf8() + "\n");
    // Export copies the stored file byte for byte.
    EXPECT_EQ(fileBytes(exported), fileBytes(profilePath(2)));

    const Finished in = run({"RV31", "import", "4", exported});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_TRUE(in.out.startsWith("imported " + exported.toUtf8() + " into profile 4 (Sniper)"))
        << in.out.toStdString();
    // Profile 4 gets exactly the exported bytes, so nothing in the record depends on the profile
    // number, and profile 2 is left as it was.
    EXPECT_EQ(fileBytes(profilePath(4)), fileBytes(exported));
    EXPECT_EQ(fileBytes(profilePath(2)), fileBytes(exported));
}

TEST_F(KovrantctlDevice, ImportRefusesAnythingButOneValidRecordOfTheModel) {
    storeProfile(configDir(), 1, u"Mine");
    storeProfile(filePath({}), 1, u"Good");
    // good is a valid record; each bad file below differs from it by one byte in size or content.
    const QByteArray good = fileBytes(filePath("Default1.RV31"));
    ASSERT_EQ(size_t(good.size()), Rv31RecordSize);
    QByteArray flipped = good;
    // Flipping the lowest bit of byte 500 keeps the size but breaks the record checksum.
    flipped[500] = char(flipped[500] ^ 1);
    writeFile(filePath("short.RV31"), good.left(good.size() - 1));
    writeFile(filePath("long.RV31"), good + '\0');
    writeFile(filePath("flipped.RV31"), flipped);
    {
        // A valid profile of another model, saved as files/Default1.RV97, to be refused as the
        // wrong model.
        ProfileStore rv97(*findProfileFormat("RV97"), filePath({}), {});
        rv97.setDefaults(0);
        ASSERT_TRUE(rv97.save(0));
    }
    const QString fifo = filePath("fifo.RV31");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = filePath("loop.RV31");
    // A symbolic link that points at itself, so opening it fails with ELOOP, whose message the
    // case below expects.
    ASSERT_TRUE(QFile::link(loop, loop));
    const auto before = configFiles();

    struct Case {
        QString file;
        const char* message;
    };
    const Case cases[] = {
        {filePath("short.RV31"),
         "is not a profile of the RV31 (22351 bytes with a valid checksum)"},
        {filePath("long.RV31"), "is not a profile of the RV31"},
        {filePath("flipped.RV31"), "is not a profile of the RV31"},
        {filePath("Default1.RV97"), "is not a profile of the RV31"},
        {filePath("missing.RV31"), "no such file"},
        {filePath({}), "it is a folder"},
        {fifo, "it is not a regular file"}, // it used to hang the import
        {loop, "Too many levels of symbolic links"},
        {configDir() + "/../config/Default1.RV31", "own profile files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Each bad file is tried both as an import and as the --from file of an apply. Both must
        // refuse in the same words and write nothing.
        for (const QStringList& arguments :
             {QStringList{"RV31", "import", "3", c.file},
              QStringList{"--simulate", "RV31", "RV31", "apply", "--from", c.file}}) {
            const Finished result = run(arguments);
            EXPECT_EQ(result.exitCode, 1);
            expectOneErrorLine(result, c.message);
            EXPECT_EQ(configFiles(), before);
        }
    }
}

// A name is bytes: one that is not UTF-8 is exported under exactly those bytes and
// imported from them (Qt's own argument list would have replaced them).
TEST_F(KovrantctlDevice, FileNamesThatAreNotUtf8AreKeptByteForByte) {
    storeProfile(configDir(), 1, u"Latin");
    // The raw name: the files folder plus two bytes that are not UTF-8, the same bytes the script
    // below builds with printf octal escapes.
    const QByteArray raw = QFile::encodeName(filePath({})) + "/caf\xe9\xff.RV31";
    // Runs kovrantctl through /bin/sh. In the script $0 is the kovrantctl binary and $1 the files
    // folder, and printf builds the raw file name, so no Qt code encodes it on the way.
    const auto viaShell = [&](const QString& words) {
        QProcess process;
        process.setProcessEnvironment(environment());
        // The shell hands the bytes over as they are; QProcess would encode the name.
        process.start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "exec \"$0\" --simulate RV31 RV31 %1 \"$(printf '%s/caf\\351\\377.RV31' \"$1\")\"")
                 .arg(words),
             QStringLiteral(KOVRANTCTL), filePath({})});
        EXPECT_TRUE(process.waitForFinished(TimeoutMs));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    viaShell(QStringLiteral("export 1"));
    struct stat status {};
    // stat on the raw bytes succeeds only if the file carries exactly those bytes, not a
    // re-encoded name.
    EXPECT_EQ(::stat(raw.constData(), &status), 0) << "exported under the bytes given";
    viaShell(QStringLiteral("import 3"));
    // Only the first ten bytes of the two profiles are compared.
    EXPECT_EQ(fileBytes(profilePath(3)).left(10), fileBytes(profilePath(1)).left(10));
}

TEST_F(KovrantctlDevice, ExportNeedsAStoredProfileAndAWritableForeignFile) {
    storeProfile(configDir(), 1, u"Mine");
    // The size is right but every byte is zero, so the checksum does not match and profile 3 has
    // no valid file.
    writeFile(profilePath(3), QByteArray(Rv31RecordSize, '\0')); // wrong checksum
    // A plain file, so "plain/x.RV31" below can never be created.
    writeFile(filePath("plain"), "not a folder");
    const auto before = configFiles();
    struct Case {
        QStringList words;
        const char* message;
    };
    const Case cases[] = {
        {{"export", "3", filePath("three.RV31")}, "profile 3 of the RV31 has no valid file"},
        {{"export", "5", filePath("five.RV31")}, "profile 5 of the RV31 has no valid file"},
        {{"export", "1", profilePath(2)}, "own profile files"},
        {{"export", "1", filePath("plain/x.RV31")}, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        const Finished result = run(QStringList{"RV31"} + c.words);
        EXPECT_EQ(result.exitCode, 1);
        expectOneErrorLine(result, c.message);
        EXPECT_EQ(configFiles(), before);
    }
    // A refused export leaves no partial target behind.
    EXPECT_FALSE(QFileInfo::exists(filePath("three.RV31")));
}

// A ".macro" file of one named macro with one key.
void writeMacroFile(const QString& path) {
    // The store is built on a ".zel" path beside the target; its current macro is renamed, given
    // one key press, and exported as the ".macro" file at path.
    macro::MacroStore store(path + ".zel");
    store.current().setName(u"New");
    store.current().function().setItems(std::vector{macro::keyPress(0x04)});
    ASSERT_TRUE(store.ExportCurrent(path));
}

// A profile whose first button runs a macro called name with the given key items.
void putMacro(std::span<uint8_t> record, std::u16string_view name,
              std::vector<macro::ActionItem> items) {
    // newMacro gives a macro-type assignment, which is renamed, given items and written over the
    // first button's record. The record must extend at least AssignmentRecord::Size bytes past
    // ButtonRecordsOffset.
    macro::AssignmentRecord button = macro::AssignmentRecord::newMacro();
    button.setName(name);
    button.function().setItems(items);
    button.writeTo(record.subspan<ButtonRecordsOffset, macro::AssignmentRecord::Size>());
}

TEST_F(KovrantctlDevice, ImportedMacrosJoinTheStoreByName) {
    {
        // The configuration's store gets a macro named Fire whose items differ from the Fire in
        // the profile imported below.
        macro::MacroStore store(configDir() + "/macro.zel");
        store.Load(false);
        macro::FunctionRecord other = macro::AssignmentRecord::newMacro().function();
        other.setItems(
            std::vector<macro::ActionItem>{macro::keyPress(0x04), macro::keyRelease(0x04)});
        store.AddCopy(u"Fire", other);
        ASSERT_TRUE(store.Save());
    }
    // The imported profile's first button runs another macro also named Fire, with key 0x2C
    // instead of 0x04, so the names clash but the contents do not.
    storeProfile(filePath({}), 1, u"Macros", u"", [](std::span<uint8_t> record) {
        putMacro(record, u"Fire", {macro::keyPress(0x2C), macro::keyRelease(0x2C)});
    });

    const Finished result = run({"RV31", "import", "2", filePath("Default1.RV31")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("1 macro button merged")) << result.out.toStdString();

    macro::MacroStore store(configDir() + "/macro.zel");
    ASSERT_TRUE(store.Load(false));
    // The clashing macro is added under the new name Fire#1 instead of replacing the stored Fire.
    ASSERT_EQ(store.count(), 2);
    EXPECT_EQ(store.slot(1).name(), u"Fire#1"); // "Fire" holds other items
    const QByteArray saved = fileBytes(profilePath(2));
    ASSERT_EQ(size_t(saved.size()), Rv31RecordSize);
    // Reads the first button back out of the saved profile 2. Its macro was renamed to Fire#1 as
    // well, so the button and the store agree.
    const auto button =
        macro::AssignmentRecord::fromBytes(std::span<const uint8_t, macro::AssignmentRecord::Size>(
            reinterpret_cast<const uint8_t*>(saved.constData()) + ButtonRecordsOffset,
            macro::AssignmentRecord::Size));
    EXPECT_EQ(button.name(), u"Fire#1");
}

TEST_F(KovrantctlDevice, AFailedDeviceCommandLeavesTheFilesAsTheyWere) {
    storeProfile(configDir(), 2, u"Kept");
    storeProfile(filePath({}), 1, u"New");
    const auto before = configFiles();
    const QString log = filePath("log.txt");
    const Finished result =
        run({"--simulate", "RV31", "--sim-fault", "unanswered", "--sim-log", log, "RV31", "apply",
             "--profile", "2", "--from", filePath("Default1.RV31")});
    EXPECT_EQ(result.exitCode, 1);
    // "command 1" refers to the first command of the transfer, the one the log below shows going
    // out.
    expectOneErrorLine(result, "reading the RV31 stopped: command 1 was not answered; nothing "
                               "was done, the files are as they were");
    EXPECT_EQ(configFiles(), before);
    // The first command went out before the fault stopped the read.
    EXPECT_TRUE(fileBytes(log).startsWith("out 04 01")) << fileBytes(log).toStdString();
}

// A settings block cut short is no settings block: the read fails as a failed transfer
// does, and nothing read back is written to the mouse or the files.
TEST_F(KovrantctlDevice, AShortFeatureAnswerIsAFailedReadNotData) {
    storeProfile(configDir(), 2, u"Kept");
    const auto before = configFiles();
    const QString log = filePath("log.txt");
    const Finished result =
        run({"--simulate", "RV31", "--sim-fault", "short=10", "--sim-log", log, "RV31", "read"});
    EXPECT_NE(result.exitCode, 0) << result.out.toStdString();
    EXPECT_FALSE(result.out.contains("read the RV31")) << result.out.toStdString();
    EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
    EXPECT_EQ(configFiles(), before);
    // Each pattern starts with a newline, so only whole request lines match; none of the three
    // writes may appear in the log.
    for (const char* write : {"\nset 41", "\nset 42", "\nset 43"}) // page address, page, block
        EXPECT_FALSE(fileBytes(log).contains(write)) << fileBytes(log).toStdString();
}

// A read the mouse let down fails, whatever no transfer showed: a status answered with
// the wrong code, or a feature answer held past the 5 s every transfer gets (the run would
// not end within the test's time if the hold were waited out).
TEST_F(KovrantctlDevice, AReadTheMouseLetDownFailsAndChangesNothing) {
    storeProfile(configDir(), 2, u"Kept");
    const auto before = configFiles();
    // The held answer lasts 60000 ms, far past the 5 s limit, so the run ends in time only if that
    // limit holds. The message gives report 0x43 in decimal as 67.
    const std::pair<const char*, const char*> cases[] = {
        {"reply=9", "reading the RV31 stopped: command 1 was answered with code 9; nothing "
                    "was done, the files are as they were"},
        {"hold=get:0x43:60000", "reading the RV31 stopped: get feature report 67 failed; nothing "
                                "was done"},
    };
    for (const auto& [fault, message] : cases) {
        SCOPED_TRACE(fault);
        const Finished result = run({"--simulate", "RV31", "--sim-fault", fault, "RV31", "read"});
        EXPECT_EQ(result.exitCode, 1);
        expectOneErrorLine(result, message);
        EXPECT_FALSE(result.out.contains("read the RV31")) << result.out.toStdString();
        EXPECT_EQ(configFiles(), before);
    }
}

// A save that does not go through fails the command and leaves the files as they were: a
// full disk once left an empty configuration file behind a reported success, and a
// file-size limit ended the process without a word. Folders where the files belong are
// refused before the mouse is touched.
TEST_F(KovrantctlDevice, ProfilesThatCannotBeSavedFailApplyAndReset) {
    // A first read fills the configuration folder from the emulated mouse.
    ASSERT_EQ(run({"--simulate", "RV31", "RV31", "read"}).exitCode, 0);
    // The extra [Mine] section is part of the snapshot, so a save that kept only the active
    // profile key would show up as a change.
    writeFile(configDir() + "/Config_RV31.ini", "[Setting]\nActiveProfile=0\n[Mine]\nKeep=1\n");
    storeProfile(filePath({}), 1, u"New");
    const auto before = configFiles();
    const QStringList commands[] = {
        {"apply", "--profile", "2", "--from", filePath("Default1.RV31")},
        {"reset", "4"}, // profile 4 holds its defaults: only the active profile changes
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const QStringList words = QStringList{"--simulate", "RV31", "RV31"} + command;
        {
            SCOPED_TRACE("a file-size limit below the smallest file");
            // A 16-byte file-size limit keeps any file from being written whole. The command must
            // report the failed save and leave every file as it was.
            const Finished result = run(words, 16);
            EXPECT_EQ(result.exitCode, 1);
            expectOneErrorLine(result, "profiles could not be saved");
            EXPECT_EQ(configFiles(), before);
        }
        {
            SCOPED_TRACE("folders in place of the files");
            // Each target is renamed aside and replaced by an empty folder; both are restored
            // after the run, so the next command starts from the same files.
            for (const QString& path : {profilePath(2), configDir() + "/Config_RV31.ini"}) {
                QFile::rename(path, path + ".kept");
                ASSERT_TRUE(QDir().mkdir(path));
            }
            const Finished result = run(words);
            EXPECT_EQ(result.exitCode, 1);
            expectOneErrorLine(result, "it is a folder; nothing was done");
            EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
            for (const QString& path : {profilePath(2), configDir() + "/Config_RV31.ini"}) {
                ASSERT_TRUE(QDir().rmdir(path));
                QFile::rename(path + ".kept", path);
            }
        }
    }
}

// A configuration file too large to be read whole is not saved over with the one key it
// would keep: the command fails, says why, and leaves the file as it was.
TEST_F(KovrantctlDevice, AConfigurationFileTooLargeToReadIsNotSavedOver) {
    ASSERT_EQ(run({"--simulate", "RV31", "RV31", "read"}).exitCode, 0);
    const QString config = configDir() + "/Config_RV31.ini";
    // 2 << 20 is 2,097,152 semicolons, twice the 1 MiB read limit that the message names.
    const QByteArray tooLarge = "[Setting]\nActiveProfile=0\n" + QByteArray(2 << 20, ';') + '\n';
    writeFile(config, tooLarge);
    const Finished result = run({"--simulate", "RV31", "RV31", "reset", "2"});
    EXPECT_EQ(result.exitCode, 1);
    expectOneErrorLine(result, "Config_RV31.ini': it is larger than 1 MiB and was not read "
                               "whole; it is left as it is; profile 2 was not reset");
    // The oversized file is left exactly as it was written.
    EXPECT_EQ(fileBytes(config), tooLarge);
}

// The record checksum in the last two bytes; the RV31 starts its sum at 0x4AB3.
QByteArray withRecordChecksum(QByteArray record, uint16_t seed = 0x4AB3) {
    // Adds bytes 0 to size - 3 onto the seed, modulo 65536, and stores the sum low byte first. For
    // a 22351-byte RV31 record it sums bytes 0 to 22348 and writes bytes 22349 and 22350.
    uint16_t sum = seed;
    for (qsizetype i = 0; i < record.size() - 2; ++i)
        sum = uint16_t(sum + uint8_t(record[i]));
    record[record.size() - 2] = char(sum & 0xFF);
    record[record.size() - 1] = char(sum >> 8);
    return record;
}

// The requests of a transfer log from the last begin-write command on, without ready
// polls and replies, each cut to its first four bytes.
QStringList writeSequence(const QByteArray& log) {
    const QList<QByteArray> lines = log.split('\n');
    // begin stays at lines.size() when no begin-write appears, which gives an empty list.
    qsizetype begin = lines.size();
    // The last "out 04 02" wins, so earlier writes in the same log are left out.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith("out 04 02"))
            begin = i;
    QStringList sequence;
    for (qsizetype i = begin; i < lines.size(); ++i)
        if (!lines[i].startsWith("get 40") && !lines[i].startsWith("in ") && !lines[i].isEmpty())
            sequence << QString::fromLatin1(lines[i].left(12));
    return sequence;
}

TEST_F(KovrantctlDevice, ApplyFromAFileWritesOnlyTheChangedPageOfThatProfileAndActivatesIt) {
    const Finished read = run({"--simulate", "RV31", "RV31", "read"});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    ASSERT_TRUE(read.out.startsWith("read the RV31; active profile 1\n")) << read.out.toStdString();
    ASSERT_EQ(run({"RV31", "export", "1", filePath("one.RV31")}).exitCode, 0);

    // Button 5 takes button 6's function.
    QByteArray record = fileBytes(filePath("one.RV31"));
    // 1084 + 4 * 295 = 2264. Button 6 follows at 2559, and its 295 bytes are copied over button
    // 5's.
    const qsizetype button5 = qsizetype(ButtonRecordsOffset) + 4 * 295;
    record.replace(button5, 295, record.mid(button5 + 295, 295));
    // The copy breaks the record checksum, so it is restamped before the file can count as a
    // profile.
    record = withRecordChecksum(record);
    writeFile(filePath("changed.RV31"), record);

    const QString log = filePath("log.txt");
    const Finished apply =
        run({"--simulate", "RV31", "--sim-log", log, "RV31", "apply", "--profile", "3",
             "--activate", "--from", filePath("changed.RV31")});
    ASSERT_EQ(apply.exitCode, 0) << apply.err.toStdString();
    // The name in parentheses comes from the file, which was exported from profile 1.
    EXPECT_TRUE(apply.out.endsWith("applied profile 3 (PROFILE1) to the RV31; it is the active "
                                   "profile now\n"))
        << apply.out.toStdString();
    // Only one settings page goes out between begin-write and the closing command, so pages that
    // did not change are not written.
    EXPECT_EQ(writeSequence(fileBytes(log)),
              (QStringList{"out 04 02 00", "set 43 02 fd", "set 42 02 04", "out 04 07 00"}))
        << writeSequence(fileBytes(log)).join('|').toStdString();
    // Profile 3 is stored as ActiveProfile=2 because the file counts from 0.
    EXPECT_TRUE(fileBytes(configDir() + "/Config_RV31.ini").contains("ActiveProfile=2"));
    const QByteArray saved = fileBytes(profilePath(3));
    // Compares the saved profile 3 with the file up to the end of button 5, the first 2559 bytes.
    EXPECT_EQ(saved.mid(0, button5 + 295), record.mid(0, button5 + 295));

    const Finished info = run({"RV31", "info", "--json"});
    // info without --simulate still reports the active profile from the files.
    EXPECT_EQ(QJsonDocument::fromJson(info.out).object()["active_profile"].toInt(), 3);
}

TEST_F(KovrantctlDevice, ResetRebuildsTheProfileWritesItAndMakesItActive) {
    storeProfile(filePath({}), 1, u"Custom", u"/usr/bin/game");
    // Profile 2 first holds a custom record, so the reset has something to undo.
    ASSERT_EQ(run({"RV31", "import", "2", filePath("Default1.RV31")}).exitCode, 0);
    const QString log = filePath("log.txt");
    const Finished result = run({"--simulate", "RV31", "--sim-log", log, "RV31", "reset", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "reset profile 2 (PROFILE2) of the RV31 to its defaults; it is the "
                          "active profile now\n");
    // Profile 2 is stored counting from 0, as ActiveProfile=1.
    EXPECT_TRUE(fileBytes(configDir() + "/Config_RV31.ini").contains("ActiveProfile=1"));
    const QStringList sequence = writeSequence(fileBytes(log));
    ASSERT_FALSE(sequence.isEmpty()) << fileBytes(log).toStdString();
    // value(1) returns an empty string instead of failing when the sequence has only one entry.
    EXPECT_EQ(sequence.value(1), "set 43 01 fe");
    EXPECT_EQ(sequence.last(), "out 04 07 00");
    const Finished info = run({"RV31", "info", "--json"});
    EXPECT_EQ(QJsonDocument::fromJson(info.out).object()["profiles"][1]["name"].toString(),
              "PROFILE2");
}

TEST_F(KovrantctlDevice, APageWriteThatDoesNotGoThroughFailsTheApplyAndLeavesTheFiles) {
    ASSERT_EQ(run({"--simulate", "RV31", "RV31", "read"}).exitCode, 0);
    ASSERT_EQ(run({"RV31", "export", "2", filePath("two.RV31")}).exitCode, 0);
    QByteArray record = fileBytes(filePath("two.RV31"));
    // 1084 + 2 * 295 + 41 + 5 = 1720, inside button 3's record.
    record[ButtonRecordsOffset + 2 * 295 + 41 + 5] = 0x33; // button 3, somewhere in its items
    writeFile(filePath("two.RV31"), withRecordChecksum(record));
    const auto before = configFiles();
    // The page transfer fails, or it goes out and the mouse never acknowledges it.
    const std::pair<const char*, const char*> cases[] = {
        {"set=0x42", "writing the RV31 stopped: set feature report 66 failed; profile 2 was not "
                     "applied"},
        {"notready", "writing the RV31 stopped: the settings blocks reached it, but it never "
                     "reported ready; profile 2 was not applied"},
    };
    for (const auto& [fault, message] : cases) {
        SCOPED_TRACE(fault);
        const Finished result = run({"--simulate", "RV31", "--sim-fault", fault, "RV31", "apply",
                                     "--profile", "2", "--from", filePath("two.RV31")});
        EXPECT_EQ(result.exitCode, 1);
        expectOneErrorLine(result, message);
        // Whether the transfer fails or is never acknowledged, the snapshot matches and the error
        // names report 66, which is 0x42.
        EXPECT_EQ(configFiles(), before);
    }
}

} // namespace
} // namespace kovrant

namespace kovrant {
namespace {

// The mouse takes a settings block only with its own checksum in its last two bytes.
void putDpiCode(std::span<uint8_t> record, uint8_t code) {
    // block is a view into record, so the checksum below lands in the record itself.
    const std::span<uint8_t> block = record.subspan(SettingsBlockOffset, SettingsBlockBytes);
    // The code is written before the sum is taken, so the block checksum covers it.
    record[FirstDpiCodeOffset] = code;
    uint16_t sum = 0x4AB3;
    // Adds block bytes 0 to 56 onto 0x4AB3 and stores the sum in bytes 57 and 58, low byte first.
    for (size_t i = 0; i + 2 < block.size(); ++i)
        sum = uint16_t(sum + block[i]);
    block[SettingsBlockBytes - 2] = uint8_t(sum & 0xFF);
    block[SettingsBlockBytes - 1] = uint8_t(sum >> 8);
}

TEST_F(KovrantctlDevice, AStateFolderKeepsTheEmulatedMouseMemoryForTheNextRun) {
    constexpr uint8_t FactoryCode = 2; // 800 DPI
    constexpr uint8_t FastCode = 6;    // 3200 DPI
    storeProfile(filePath({}), 1, u"Fast", u"",
                 [](std::span<uint8_t> record) { putDpiCode(record, FastCode); });
    const QString state = filePath("state");
    const QStringList simulate{"--simulate", "RV31", "--sim-state", state, "RV31"};
    const Finished apply =
        run(simulate + QStringList{"apply", "--profile", "1", "--from", filePath("Default1.RV31")});
    ASSERT_EQ(apply.exitCode, 0) << apply.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(state + "/RV31.bin"));

    // A second run with no profile files left: what it reads can only come from the mouse.
    ASSERT_TRUE(QDir(configDir()).removeRecursively());
    // Profile 1 is rebuilt from the mouse's memory, so byte 22171 of the new file must hold the
    // fast code.
    const Finished kept = run(simulate + QStringList{"read"});
    ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_TRUE(kept.err.isEmpty()) << kept.err.toStdString();
    EXPECT_EQ(uint8_t(fileBytes(profilePath(1))[FirstDpiCodeOffset]), FastCode);
    const QByteArray memory = fileBytes(state + "/RV31.bin");

    // Without the folder the mouse is as it left the factory, and the folder stays as it was.
    const Finished factory = run({"--simulate", "RV31", "RV31", "read"});
    ASSERT_EQ(factory.exitCode, 0) << factory.err.toStdString();
    EXPECT_EQ(uint8_t(fileBytes(profilePath(1))[FirstDpiCodeOffset]), FactoryCode);
    // A run without --sim-state neither reads nor touches the state file.
    EXPECT_EQ(fileBytes(state + "/RV31.bin"), memory);

    // A state file that is not the mouse's memory is refused in one line, not run.
    writeFile(state + "/RV31.bin", QByteArray(memory.size(), 'x'));
    const Finished refused = run(simulate + QStringList{"read"});
    // A state file of the right size but the wrong content gives a warning, not a failure: the
    // read still succeeds, starting from factory memory.
    ASSERT_EQ(refused.exitCode, 0) << refused.err.toStdString();
    expectOneErrorLine(refused, "warning: emulator memory '");
    EXPECT_TRUE(refused.err.endsWith("is not an emulator memory file; the RV31 starts from "
                                     "factory memory\n"))
        << refused.err.toStdString();
    EXPECT_EQ(uint8_t(fileBytes(profilePath(1))[FirstDpiCodeOffset]), FactoryCode);

    // The option is the emulators': without them, or with a file for a folder, it is refused.
    for (const QStringList& arguments :
         {QStringList{"--sim-state", state, "RV31", "info"},
          QStringList{"--simulate", "RV31", "--sim-state", state + "/RV31.bin", "devices"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // --sim-state without any --simulate, or pointing at a file, is a usage mistake and exits
        // with 2.
        const Finished wrong = run(arguments);
        EXPECT_EQ(wrong.exitCode, 2);
        expectOneErrorLine(wrong, "--sim-state");
    }
}

// A stored file one flipped bit damaged: a command that writes keeps it beside the new file
// and says so in one line; the command itself goes through.
TEST_F(KovrantctlDevice, ADamagedFileIsSetAsideAndSaidByACommandThatWrites) {
    struct Case {
        const char* file;
        QStringList arguments;
    };
    const Case cases[] = {
        {"macro.zel", {"macros", "import", filePath("new.macro")}},
        {"Default2.RV31", {"--simulate", "RV31", "RV31", "read"}},
        {"Default1.RV31", {"--simulate", "RV31", "RV31", "apply", "--profile", "1"}},
        {"Default3.RV31", {"--simulate", "RV31", "RV31", "reset", "3"}},
        {"Default4.RV31", {"RV31", "import", "5", filePath("Default1.RV31")}},
    };
    storeProfile(filePath({}), 1, u"Import");
    writeMacroFile(filePath("new.macro"));
    // A damaged file counts as replaced when the file at its path afterwards loads or checks as
    // valid. The macro store is loaded read-only so that this check itself writes nothing.
    const auto valid = [this](const QString& path) {
        if (path.endsWith("macro.zel"))
            return macro::MacroStore(path).Load(false, storage::StoreAccess::ReadOnly);
        const QByteArray bytes = fileBytes(path);
        return ProfileStore(*findProfileFormat("RV31"), configDir(), {})
            .isValidRecord(
                {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case rebuilds four profiles and a macro store from nothing, then damages one of the
        // files.
        QDir(configDir()).removeRecursively();
        storeProfile(configDir(), 1, u"One");
        storeProfile(configDir(), 2, u"Two");
        storeProfile(configDir(), 3, u"Three");
        storeProfile(configDir(), 4, u"Four");
        {
            macro::MacroStore store(configDir() + "/macro.zel");
            store.AddCopy(u"Fire", macro::AssignmentRecord::newMacro().function());
            ASSERT_TRUE(store.Save());
        }
        const QString path = configDir() + "/" + c.file;
        QByteArray damaged = fileBytes(path);
        // XOR with 0x10 flips one bit of byte 200, which is enough to make the file invalid.
        damaged[200] = char(damaged[200] ^ 0x10);
        writeFile(path, damaged);

        const Finished result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The one warning line names the damaged path and the name it was kept under.
        expectOneErrorLine(result, "warning: '" + path.toUtf8() + "' was damaged: it is kept as '");
        const QStringList kept =
            QDir(configDir()).entryList({QString::fromLatin1(c.file) + ".damaged-*"});
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(result.err.contains(kept[0].toUtf8()));
        EXPECT_EQ(fileBytes(configDir() + "/" + kept[0]), damaged);
        EXPECT_TRUE(valid(path));
    }
}

// Commands that only read write nothing at all, damaged files or not: they say what is
// damaged and leave it where it is.
TEST_F(KovrantctlDevice, CommandsThatOnlyReadWriteNothing) {
    storeProfile(configDir(), 1, u"One");
    storeProfile(configDir(), 2, u"Two");
    writeFile(configDir() + "/Config_RV31.ini", "[Setting]\nActiveProfile=1\n");
    {
        macro::MacroStore store(configDir() + "/macro.zel");
        store.AddCopy(u"Fire", macro::AssignmentRecord::newMacro().function());
        ASSERT_TRUE(store.Save());
    }
    for (const char* file : {"/macro.zel", "/Default2.RV31"}) {
        QByteArray damaged = fileBytes(configDir() + file);
        // Byte 300 of both macro.zel and profile 2 gets one bit flipped after both were stored
        // valid.
        damaged[300] = char(damaged[300] ^ 1);
        writeFile(configDir() + file, damaged);
    }
    const auto before = configFiles();
    struct Case {
        QStringList arguments;
        const char* warning; // about this file, when the command reads it
    };
    const Case cases[] = {
        {{"macros", "list"}, "/macro.zel' is damaged; it is left as it is"},
        {{"macros", "list", "--json"}, "/macro.zel' is damaged; it is left as it is"},
        {{"RV31", "info"}, "/Default2.RV31' is damaged; it is left as it is"},
        {{"--simulate", "RV31", "RV31", "info", "--json"}, "/Default2.RV31' is damaged"},
        {{"RV31", "export", "1", filePath("one.RV31")}, nullptr},
        {{"--simulate", "RV31", "devices"}, nullptr},
        {{"--simulate", "all", "devices", "--json"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Finished result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Commands that read a damaged file warn about it once; commands that do not read one
        // print nothing to stderr.
        if (c.warning)
            expectOneErrorLine(result, c.warning);
        else
            EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        // No command may repair, set aside or rewrite any file.
        EXPECT_EQ(configFiles(), before);
    }
    // With no configuration folder at all, no read-only command may create one.
    QDir(configDir()).removeRecursively();
    for (const Case& c : cases) {
        // Only the folder's existence matters here; the result is not checked.
        run(c.arguments);
        EXPECT_FALSE(QFileInfo::exists(configDir())) << c.arguments.join(' ').toStdString();
    }
}

// A FIFO where a stored file belongs is neither read (a read would wait for a writer
// forever) nor replaced nor set aside: every command that needs the file stops at once.
TEST_F(KovrantctlDevice, AFifoInPlaceOfAStoredFileStopsTheCommandsThatNeedIt) {
    storeProfile(filePath({}), 1, u"Import");
    writeMacroFile(filePath("new.macro"));
    struct Case {
        const char* file;
        QStringList arguments;
    };
    const Case cases[] = {
        {"macro.zel", {"macros", "list"}},
        {"macro.zel", {"macros", "import", filePath("new.macro")}},
        {"macro.zel", {"--simulate", "RV31", "RV31", "read"}},
        {"Config_RV31.ini", {"--simulate", "RV31", "RV31", "info"}},
        {"Config_RV31.ini", {"--simulate", "RV31", "RV31", "apply", "--activate"}},
        {"Default1.RV31", {"RV31", "info", "--json"}},
        {"Default1.RV31",
         {"--simulate", "RV31", "RV31", "apply", "--from", filePath("Default1.RV31")}},
        {"Default1.RV31", {"RV31", "import", "2", filePath("Default1.RV31")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Each case starts with a configuration folder that holds nothing but the FIFO.
        QDir(configDir()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(configDir()));
        const QString fifo = configDir() + "/" + c.file;
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QElapsedTimer clock;
        clock.start();
        // runKovrantctl is called directly with a 10-second limit instead of run(), so the clock
        // check below shows that the command stopped by itself and did not wait on the FIFO.
        const Finished result = test::runKovrantctl(c.arguments, 10000, environment());
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(result.exitCode, 1);
        expectOneErrorLine(result, "/" + QByteArray(c.file) + "': it is not a regular file");
        // The FIFO must still be a FIFO, and no damaged copy may appear.
        struct stat status {};
        EXPECT_TRUE(::stat(QFile::encodeName(fifo).constData(), &status) == 0 &&
                    S_ISFIFO(status.st_mode))
            << "replaced";
        EXPECT_TRUE(QDir(configDir()).entryList({"*.damaged-*"}).isEmpty());
    }
}

} // namespace
} // namespace kovrant

namespace kovrant {
namespace {

// The RV62 settings block starts at 275124; its first 114 bytes are summed, and the sum is stored
// at 275238 and 275239.
constexpr qsizetype Rv62SettingsOffset = 275124;
constexpr qsizetype Rv62SettingsChecksummed = 114;
// 275124 + 5 = 275129, inside the checksummed part of the block.
constexpr qsizetype Rv62ModeByte = Rv62SettingsOffset + 5;
constexpr qsizetype Rv62AssignmentsOffset = 1084;
// Both seeds differ from the 0x4AB3 that the RV31 uses.
constexpr uint16_t Rv62RecordSeed = 0x4AB0;
constexpr uint16_t Rv62BlockSeed = 0x4AB2;
// The mode value that changedProfile writes; after a reset the byte reads back as 0.
constexpr uint8_t WaveMode = 8;

// The RV62 from kovrantctl: the keyboard's layout and memory access, and what it does
// when the firmware gives no access or a write stops.
class KovrantctlKeyboard : public KovrantctlDevice {
protected:
    QString rv62Profile(int number) const {
        return configDir() + QStringLiteral("/Default%1.RV62").arg(number);
    }

    // Profile 2 as the keyboard holds it, in wave mode and with key 21's function
    // changed: a settings block and one unit of key pages to write.
    QString changedProfile() {
        // Cached in the files folder: the first call exports and edits, and later calls in the
        // same test return the same file. The export needs profile 2 in the configuration, so a
        // read must run first.
        const QString file = filePath("changed.RV62");
        if (QFileInfo::exists(file))
            return file;
        EXPECT_EQ(run({"RV62", "export", "2", file}).exitCode, 0);
        QByteArray record = fileBytes(file);
        record[Rv62ModeByte] = char(WaveMode);
        // The block checksum is restamped over bytes 275124 to 275237 first, then the key is
        // changed, and the record checksum comes last so that it covers both.
        uint16_t sum = Rv62BlockSeed;
        for (qsizetype i = 0; i < Rv62SettingsChecksummed; ++i)
            sum = uint16_t(sum + uint8_t(record[Rv62SettingsOffset + i]));
        record[Rv62SettingsOffset + Rv62SettingsChecksummed] = char(sum & 0xFF);
        record[Rv62SettingsOffset + Rv62SettingsChecksummed + 1] = char(sum >> 8);
        // 1084 + 20 * 295 + 46 = 7030, inside key 21's record.
        record[Rv62AssignmentsOffset + 20 * 295 + 41 + 5] = 0x33; // somewhere in its items
        writeFile(file, withRecordChecksum(record, Rv62RecordSeed));
        return file;
    }
};

// The memory requests of a transfer log (windows 0x40, reads 0x42 and 0x44, writes and
// announcements 0x42 to 0x46), each cut to its report id and address.
QStringList memoryRequests(const QByteArray& log) {
    QStringList requests;
    for (const QByteArray& line : log.split('\n')) {
        // Character 5 is the second digit of "set 4X", so requests set 40 to set 46 pass and any
        // higher id is dropped. Set lines keep 18 characters, the id and four bytes; get lines
        // keep only "get 42" or "get 44".
        const bool set = line.startsWith("set 4") && line.size() > 5 && line[5] <= '6';
        if (set || line.startsWith("get 42") || line.startsWith("get 44"))
            requests << QString::fromLatin1(line.left(set ? 18 : 6));
    }
    return requests;
}

TEST_F(KovrantctlKeyboard, ReadShowsTheLayoutAndThatTheKeyboardGivesAccessToItsMemory) {
    struct Case {
        const char* simulate;
        const char* model;
        const char* layout;
        int windows; // five profiles of settings, colours and key-page windows
    };
    const Case cases[] = {
        {"RV62", "RV62", "layout US (index 0)", 75},
        {"RV62:layout=1", "RV62", "layout UK (index 1)", 75},
        {"RV62:layout=9", "RV62", "layout US (index 9)", 75}, // no such layout: the first's
        {"RV84", "RV84", "layout US (index 0)", 155},
        {"RV84-1:layout=3", "RV84-1", "layout FRENCH (index 3)", 155},
        {"RV84-2:layout=2", "RV84-2", "layout ITALIAN (index 2)", 155},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulate);
        const QString log = filePath("log.txt");
        const Finished result = run({"--simulate", c.simulate, "--sim-log", log, c.model, "read"});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.startsWith("read the " + QByteArray(c.model) +
                                          "; active profile 1\n  " + QByteArray(c.layout) +
                                          "; memory protocol: yes\n  "
                                          "profile 1 (PROFILE1)\n"))
            << result.out.toStdString();
        const QStringList requests = memoryRequests(fileBytes(log));
        // Every memory read, get 42 or get 44, counts toward the windows the case expects.
        EXPECT_EQ(requests.count(QStringLiteral("get 42")) +
                      requests.count(QStringLiteral("get 44")),
                  c.windows);
        // A read sends no memory write or announcement, only window requests.
        EXPECT_TRUE(requests.filter(QRegularExpression("^set 4[2-6]")).isEmpty())
            << requests.join('|').toStdString();
        // The read stores a file for all five profiles, so profile 5 exists too.
        EXPECT_TRUE(QFileInfo::exists(configDir() + "/Default5." + QLatin1String(c.model)));
    }
}

TEST_F(KovrantctlKeyboard, WithoutMemoryAccessReadApplyAndResetAskForAFirmwareUpdate) {
    ASSERT_EQ(run({"--simulate", "RV62", "RV62", "read"}).exitCode, 0);
    // Profile 2 holds the changed record before the snapshot, and that file is used again as the
    // --from of the third command.
    ASSERT_EQ(run({"RV62", "import", "2", changedProfile()}).exitCode, 0);
    const auto before = configFiles();
    const QStringList commands[] = {
        {"read"},
        {"apply", "--profile", "2", "--activate"},
        {"apply", "--profile", "3", "--from", changedProfile()},
        {"reset", "2"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const QString log = filePath("log.txt");
        const Finished result =
            run(QStringList{"--simulate", "RV62:noprotocol", "--sim-log", log, "RV62"} + command);
        EXPECT_EQ(result.exitCode, 1);
        expectOneErrorLine(result, "the keyboard's firmware does not give access to its memory; "
                                   "update its firmware; nothing was done, the files are as "
                                   "they were");
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        EXPECT_EQ(configFiles(), before);
        // The keyboard was asked first, and no memory request followed its answer.
        EXPECT_TRUE(fileBytes(log).startsWith("out 09 01")) << "the keyboard was asked";
        EXPECT_EQ(memoryRequests(fileBytes(log)), QStringList());
    }
}

TEST_F(KovrantctlKeyboard, ApplyWritesWhatChangedAndTheKeyboardKeepsItForTheNextRead) {
    const QString state = filePath("state");
    // The state folder keeps the keyboard's memory from one run to the next; every run here uses
    // layout 1.
    const QStringList simulate{"--simulate", "RV62:layout=1", "--sim-state", state};
    ASSERT_EQ(run(simulate + QStringList{"RV62", "read"}).exitCode, 0);
    const QString log = filePath("log.txt");
    const Finished apply =
        run(simulate + QStringList{"--sim-log", log, "RV62", "apply", "--profile", "2", "--from",
                                   changedProfile()});
    ASSERT_EQ(apply.exitCode, 0) << apply.err.toStdString();
    EXPECT_TRUE(apply.out.endsWith("applied profile 2 (PROFILE2) to the RV62; it is the active "
                                   "profile now\n"))
        << apply.out.toStdString();
    const QByteArray transfers = fileBytes(log);
    // Only requests after the last "out 09 02" count, which leaves out everything the earlier read
    // sent.
    const QStringList writes = memoryRequests(transfers.mid(transfers.lastIndexOf("out 09 02")));
    // The exact requests and their order for one settings block and one unit of key pages; nothing
    // else may be written.
    EXPECT_EQ(writes, (QStringList{"set 46 00 00 02 00", "set 45 00 00 02 00", "set 46 00 30 02 00",
                                   "set 42 00 30 02 00", "set 42 00 38 02 00", "set 40 00 00 00 00",
                                   "get 44", "set 46 00 00 00 00", "set 45 00 00 00 00"}))
        << writes.join('|').toStdString();

    // With no files left, what the next run reads can only come from the keyboard.
    ASSERT_TRUE(QDir(configDir()).removeRecursively());
    const Finished read = run(simulate + QStringList{"RV62", "read"});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_TRUE(read.out.startsWith("read the RV62; active profile 2\n")) << read.out.toStdString();
    // The mode byte read back from the keyboard is the wave mode that the apply wrote.
    EXPECT_EQ(uint8_t(fileBytes(rv62Profile(2))[Rv62ModeByte]), WaveMode);

    const Finished reset = run(simulate + QStringList{"RV62", "reset", "2"});
    ASSERT_EQ(reset.exitCode, 0) << reset.err.toStdString();
    EXPECT_EQ(reset.out, "reset profile 2 (PROFILE2) of the RV62 to its defaults; it is the "
                         "active profile now\n");
    ASSERT_TRUE(QDir(configDir()).removeRecursively());
    ASSERT_EQ(run(simulate + QStringList{"RV62", "read"}).exitCode, 0);
    // After the reset, the keyboard's memory gives the mode byte as 0 again.
    EXPECT_EQ(uint8_t(fileBytes(rv62Profile(2))[Rv62ModeByte]), 0);
}

// The tests' session has no desktop and takes no key repeat: the keyboard is read and
// written all the same, and the user hears of the repeat in one warning.
TEST_F(KovrantctlKeyboard, ARepeatTheSessionCannotTakeIsAWarningNotAFailure) {
    const QStringList commands[] = {{"read"}, {"apply", "--profile", "2"}, {"reset", "3"}};
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const Finished result = run(QStringList{"--simulate", "RV62", "RV62"} + command);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The whole of stderr must be this single line, covering both the delay and the rate.
        EXPECT_EQ(result.err, "kovrantctl: warning: keyboard repeat delay: not supported by this "
                              "session; keyboard repeat rate: not supported by this session\n");
    }
}

// The settings block of profile 2 goes in, then its key pages or their unit announcement
// fail: the command fails, the keyboard still leaves its write mode, the files stay.
TEST_F(KovrantctlKeyboard, AWriteThatStopsPartwayFailsAndLeavesTheFiles) {
    ASSERT_EQ(run({"--simulate", "RV62", "RV62", "read"}).exitCode, 0);
    // The changed file is in the files folder, outside the snapshot, and is built before it.
    const QString changed = changedProfile();
    const auto before = configFiles();
    const std::pair<const char*, const char*> cases[] = {
        {"set=0x42", "writing the RV62 stopped: the write of 2048 bytes at 0x23000: set feature "
                     "report 66 failed; profile 2 was not applied, the files are as they were"},
        {"set=0x46", "writing the RV62 stopped: the unit at 0x20000: set feature report 70 "
                     "failed; profile 2 was not applied, the files are as they were"},
    };
    for (const auto& [fault, message] : cases) {
        SCOPED_TRACE(fault);
        const QString log = filePath("log.txt");
        const Finished result = run({"--simulate", "RV62", "--sim-fault", fault, "--sim-log", log,
                                     "RV62", "apply", "--profile", "2", "--from", changed});
        EXPECT_EQ(result.exitCode, 1);
        expectOneErrorLine(result, message);
        EXPECT_EQ(configFiles(), before);
        // trimmed drops the final newline, so last() is the last real line. It must be the
        // write-mode exit, even though the write failed.
        EXPECT_TRUE(fileBytes(log).trimmed().split('\n').last().startsWith("out 09 07"))
            << fileBytes(log).toStdString();
    }
}

} // namespace
} // namespace kovrant
