/*
 * Tests the built kovrantctl's "macros" list, export and import commands by running it as a child
 * process against a temporary config and runtime folder, then checking its exit code, output and
 * the store file's bytes. The fixture writes a store on disk through MacroStore before a run, and
 * tests read it back with MacroStore afterwards. Failing command lines are a parameter table run
 * through one test that wants one "kovrantctl: " line on stderr, nothing on stdout and an
 * unchanged store. Further tests cover a full store, imports running at once and imports while the
 * instance lock is held.
 */
#include "KovrantctlProcess.h"
#include "macro/MacroFile.h"
#include "macro/MacroStore.h"
#include "platform/instance/InstanceLock.h"
#include "platform/instance/RuntimeFolder.h"
#include "platform/storage/Checksum16.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kovrant::macro {
namespace {

// Limit for each kovrantctl run and for each waitForFinished in the test that runs imports at the
// same time.
constexpr int TimeoutMs = 15000;

using test::fileBytes;
using test::Finished;

// Starts from the function of a fresh newMacro() so every other field keeps what newMacro gives,
// and only the action list is replaced.
FunctionRecord items(std::initializer_list<ActionItem> list) {
    FunctionRecord function = AssignmentRecord::newMacro().function();
    function.setItems(std::vector<ActionItem>(list));
    return function;
}

// kovrantctl on a configuration folder of its own.
class KovrantctlMacros : public ::testing::Test {
protected:
    // Creates only the run folder; the config folder stays absent so the list test can check that
    // kovrantctl never creates it.
    KovrantctlMacros() { QDir().mkpath(runtimeDir()); }

    // A crash fails the test but the result is still returned, so callers can go on checking exit
    // code and output.
    Finished run(const QStringList& arguments) {
        Finished finished = test::runKovrantctl(arguments, TimeoutMs, environment());
        EXPECT_FALSE(finished.crashed);
        return finished;
    }

    // A runtime folder of its own: a kovrant the tester runs must not refuse the imports.
    QProcessEnvironment environment() const {
        // Only the config and runtime folders are redirected; every other variable of the test's
        // own environment reaches kovrantctl unchanged.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KOVRANT_CONFIG_DIR"), configDir());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        return environment;
    }
    QString runtimeDir() const { return dir_.filePath(QStringLiteral("run")); }

    QString configDir() const { return dir_.filePath(QStringLiteral("config")); }
    QString storePath() const { return configDir() + QStringLiteral("/macro.zel"); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // A store holding "Fire" (Repeat Always, own options) and "Jump %2".
    void writeStore() {
        MacroStore store(storePath());
        store.AddCopy(u"Fire", items({mousePress(MouseLeft), delayItem(40), mouseRelease(MouseLeft),
                                      delayItem(40)}));
        store.AddCopy(u"Jump %2", items({keyPress(0x2C), keyRelease(0x2C)}));
        // current() is a working copy: the edits below reach slot 0 only through StoreCurrent(0),
        // and reach the file only through Save().
        AssignmentRecord& fire = store.current();
        fire = store.slot(0);
        fire.setRepeatCount(4);
        fire.setFixedDelay(75);
        fire.setLoopMode(LoopMode::Always);
        fire.function().setRepeatAlways(true);
        fire.function().setRepeatByte(4);
        // An ASSERT in this void helper leaves only writeStore, so the calling test goes on and a
        // failed write shows up in its later checks.
        ASSERT_TRUE(store.StoreCurrent(0));
        ASSERT_TRUE(store.Save());
    }

    // Removed with everything in it when the fixture is destroyed, so each test starts from an
    // empty folder.
    QTemporaryDir dir_;
};

// Listing only reads: without a store it lists none and creates none.
TEST_F(KovrantctlMacros, ListOnAnEmptyFolderListsNothingAndWritesNothing) {
    const Finished text = run({"macros", "list"});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_EQ(text.out, "no macros\n");
    EXPECT_TRUE(text.err.isEmpty());
    const Finished json = run({"macros", "list", "--json"});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(json.out).array(), QJsonArray());
    // The config folder still missing shows that neither listing created the folder or a store in
    // it.
    EXPECT_FALSE(QFileInfo::exists(configDir()));
}

TEST_F(KovrantctlMacros, ListShowsIndexNameItemsAndLoopMode) {
    writeStore();
    const Finished text = run({"macros", "list"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // Index, quoted padded name, item count and loop mode; slot 1 kept newMacro's options, which
    // list as "Repeat Times (1)".
    EXPECT_EQ(text.out, "  0  \"Fire\"               4 items  Repeat Always\n"
                        "  1  \"Jump %2\"            2 items  Repeat Times (1)\n");

    // --json here comes before the command, in the empty-folder test after it; both places are
    // expected to work.
    const Finished json = run({"--json", "macros", "list"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(array[0].toObject(), (QJsonObject{{"index", 0},
                                                {"name", "Fire"},
                                                {"items", 4},
                                                {"type", 8},
                                                {"loop_mode", "always"},
                                                {"repeat", 4}}));
    EXPECT_EQ(array[1].toObject()["loop_mode"], "times");
}

TEST_F(KovrantctlMacros, ExportedMacroImportsBackUnderAFreeNameWithItsOwnOptions) {
    writeStore();
    const QString file = filePath(QStringLiteral("fire.macro"));
    const Finished exported = run({"macros", "export", "Fire", file});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    MacroStore before(storePath());
    ASSERT_TRUE(before.Load(false));
    // The exported file must hold exactly the record of slot 0, options included.
    EXPECT_EQ(readMacroFile(file), before.slot(0));

    // "Fire" is taken, so the import gets the first free "#1" suffix and is appended after slots 0
    // and 1, at index 2, otherwise equal to the exported record.
    const Finished imported = run({"macros", "import", file});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "imported 'Fire#1' as macro 2\n");
    MacroStore after(storePath());
    ASSERT_TRUE(after.Load(false));
    ASSERT_EQ(after.count(), 3);
    AssignmentRecord expected = before.slot(0);
    expected.setName(u"Fire#1");
    EXPECT_EQ(after.slot(2), expected);

    // With "Fire" and "Fire#1" both taken the next import becomes "Fire#2" in slot 3; Load reloads
    // the same MacroStore from the file.
    ASSERT_EQ(run({"macros", "import", file}).exitCode, 0);
    ASSERT_TRUE(after.Load(false));
    EXPECT_EQ(after.slot(3).name(), u"Fire#2");
}

struct FailingCall {
    const char* name;
    QStringList arguments; // "@" stands for the temporary folder
    int exitCode;
};

// Lets googletest print a parameter by its name rather than as raw bytes.
void PrintTo(const FailingCall& call, std::ostream* os) {
    *os << call.name;
}

class KovrantctlMacrosFailure : public KovrantctlMacros,
                                public ::testing::WithParamInterface<FailingCall> {
protected:
    // Every failing call starts from the two-macro store and a bad.macro of 297 bytes of 0x01;
    // being a file, bad.macro also makes "@/bad.macro/x" a place that cannot be written.
    void SetUp() override {
        writeStore();
        QFile bad(filePath(QStringLiteral("bad.macro")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(297, '\x01'));
    }
};

TEST_P(KovrantctlMacrosFailure, PrintsOneLineAndLeavesTheStoreAlone) {
    // Byte snapshot of the store, compared after the run to show the failed call wrote nothing.
    const QByteArray store = fileBytes(storePath());
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings(QStringLiteral("@"), dir_.path());
    const Finished result = run(arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.startsWith("kovrantctl: ")) << result.err.toStdString();
    EXPECT_EQ(fileBytes(storePath()), store);
}

// Exit code 1 is for well-formed calls that fail (missing or unreadable file, a folder, unknown or
// empty name, unwritable target); 2 is for malformed ones: no or unknown command, a missing or
// extra word, or an option the command does not take.
INSTANTIATE_TEST_SUITE_P(
    Calls, KovrantctlMacrosFailure,
    ::testing::Values(
        FailingCall{"ImportMissingFile", {"macros", "import", "@/none.macro"}, 1},
        FailingCall{"ImportInvalidFile", {"macros", "import", "@/bad.macro"}, 1},
        FailingCall{"ImportFolder", {"macros", "import", "@"}, 1},
        FailingCall{"ExportUnknownName", {"macros", "export", "fire", "@/x.macro"}, 1},
        FailingCall{"ExportUnnamed", {"macros", "export", "", "@/x.macro"}, 1},
        FailingCall{"ExportIntoMissingPlace", {"macros", "export", "Fire", "@/bad.macro/x"}, 1},
        FailingCall{"NoMacrosCommand", {"macros"}, 2},
        FailingCall{"UnknownMacrosCommand", {"macros", "rename"}, 2},
        FailingCall{"ExportWithoutFile", {"macros", "export", "Fire"}, 2},
        FailingCall{"ListWithExtraWord", {"macros", "list", "all"}, 2},
        FailingCall{"JsonOnImport", {"macros", "import", "@/bad.macro", "--json"}, 2},
        FailingCall{"SecondsOnMacros", {"macros", "list", "--seconds", "1"}, 2}),
    [](const auto& p) { return std::string(p.param.name); });

// Fills all MaxMacros slots, which the expected message gives as 200, so an import has no free
// slot.
TEST_F(KovrantctlMacros, ImportIntoAFullStoreIsRefused) {
    MacroStore store(storePath());
    for (int i = 0; i < MacroStore::MaxMacros; ++i)
        store.AddCopy(u"m", items({keyPress(4)}));
    ASSERT_TRUE(store.Save());
    // Copies slot 0 into current so that ExportCurrent writes that macro to the file being
    // imported.
    store.current() = store.slot(0);
    const QString file = filePath(QStringLiteral("m.macro"));
    ASSERT_TRUE(store.ExportCurrent(file));
    const QByteArray before = fileBytes(storePath());

    const Finished result = run({"macros", "import", file});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kovrantctl: the macro store is full (200 macros)\n");
    EXPECT_EQ(fileBytes(storePath()), before);
}

// Imports at the same time each read, add and save the whole store: every macro must be
// there after, none lost to another's save.
TEST_F(KovrantctlMacros, ImportsAtTheSameTimeKeepEveryMacro) {
    // Each round uses a fresh MacroStore that is never saved, only to export a macro named M<i>
    // with its own key code 0x04+i.
    constexpr int Imports = 8;
    for (int i = 0; i < Imports; ++i) {
        MacroStore source(filePath(QStringLiteral("source.zel")));
        source.current().setName(QStringLiteral("M%1").arg(i).toStdU16String());
        source.current().function() = items({keyPress(uint16_t(0x04 + i))});
        ASSERT_TRUE(source.ExportCurrent(filePath(QStringLiteral("m%1.macro").arg(i))));
    }
    // Starts every import before waiting on any, so they overlap and race on the same store file.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < Imports; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessEnvironment(environment());
        processes.back()->start(QStringLiteral(KOVRANTCTL),
                                {"macros", "import", filePath(QStringLiteral("m%1.macro").arg(i))});
    }
    for (const auto& process : processes) {
        ASSERT_TRUE(process->waitForFinished(TimeoutMs));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    MacroStore store(storePath());
    ASSERT_TRUE(store.Load(false));
    // The store starts absent and the names are all distinct, so any import lost to another's save
    // shows as a smaller count or a missing name.
    ASSERT_EQ(store.count(), Imports);
    for (int i = 0; i < Imports; ++i)
        EXPECT_NE(store.FindByName(QStringLiteral("M%1").arg(i).toStdU16String()), -1) << i;
}

// kovrant keeps the store in memory and would drop an import at its next save.
TEST_F(KovrantctlMacros, ImportIsRefusedWhileKovrantRuns) {
    writeStore();
    const QString file = filePath(QStringLiteral("fire.macro"));
    ASSERT_EQ(run({"macros", "export", "Fire", file}).exitCode, 0);
    const QByteArray before = fileBytes(storePath());
    // Points this test process at the same run folder the child gets from environment(), so both
    // resolve the same instance folder.
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
    platform::InstanceLock running(platform::instanceRuntimeFolder());
    // Holding the instance lock stands for a running kovrant: import must fail with exit code 1
    // and leave the store alone, while list still works.
    ASSERT_TRUE(running.acquire());

    const Finished result = run({"macros", "import", file});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kovrantctl: kovrant is running and keeps the macro store; quit it "
                          "before importing macros\n");
    EXPECT_EQ(fileBytes(storePath()), before);
    EXPECT_EQ(run({"macros", "list"}).exitCode, 0) << "reading goes on";
}

} // namespace
} // namespace kovrant::macro
