// The /proc watch used where windows cannot be seen, on real processes.
#include "platform/shellhook/ProcessStartWatch.h"

#include "TestChild.h"
#include "platform/shellhook/ShellHook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kovrant::platform;

namespace {

// The process started before the hook is on has the same program path, so a count of 1 shows that
// only the process started afterwards was reported, and only once over several scans.
TEST(ProcessStartWatch, TellsANewProcessOnceAndOnlyWhileOn) {
    ShellHook hook(ShellHook::Backend::Processes);
    ASSERT_EQ(hook.UsedBackend(), ShellHook::Backend::Processes);
    QSignalSpy spy(&hook, &ShellHook::ProgramWindowCreated);
    const QString program = TestProgram();

    TestChild before;
    ASSERT_TRUE(before.Start(program, {"wait"}, 1));
    hook.SetShellHook(true, true);
    TestChild started;
    ASSERT_TRUE(started.Start(program, {"wait"}, 1));
    ASSERT_TRUE(
        WaitForReport(spy, [&](const QStringList& paths) { return paths.contains(program); }));
    QTest::qWait(800); // several scans
    EXPECT_EQ(CountReportsWith(spy, program), 1);

    hook.SetShellHook(false, true);
    // Turning on with false as the second argument does not override the off state remembered by
    // the call before, so nothing started now may be reported.
    hook.SetShellHook(true, false); // the remembered state says off
    EXPECT_FALSE(hook.Active());
    TestChild whileOff;
    ASSERT_TRUE(whileOff.Start(program, {"wait"}, 1));
    QTest::qWait(600);
    EXPECT_EQ(CountReportsWith(spy, program), 1);
}

// A 50 ms scan period; the shell prints nothing, so Start waits for no lines, and the report must
// come from the same process once it has exec'd into the program.
TEST(ProcessStartWatch, TellsTheProgramAShellExecsInto) {
    ProcessStartWatch watch(std::chrono::milliseconds(50));
    QSignalSpy spy(&watch, &ProgramWatch::ProgramStarted);
    watch.Start();
    const QString program = TestProgram();
    // Scans see the shell for 300 ms; the same process then becomes the program.
    TestChild child;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "sleep 0.3; exec \"$0\" wait", program}, 0));
    EXPECT_TRUE(
        WaitForReport(spy, [&](const QStringList& paths) { return paths.contains(program); }));
}

// A copy of the test program named like Wine's loader rewrites its command line to a Windows path
// after 400 ms; there are no drive links in this prefix, so C: maps to drive_c.
TEST(ProcessStartWatch, WineProgramIsToldOnceWineNamesIt) {
    QTemporaryDir dir;
    const QString prefix = dir.path() + "/pfx";
    ASSERT_TRUE(QDir().mkpath(prefix + "/drive_c/Games"));
    // /proc shows Wine's loader as the executable of every Windows program.
    const QString loader = dir.path() + "/wine64-preloader";
    ASSERT_TRUE(QFile::copy(TestProgram(), loader));
    ASSERT_TRUE(QFile::setPermissions(loader, QFile::permissions(loader) | QFile::ExeOwner));

    ProcessStartWatch watch(std::chrono::milliseconds(50));
    QSignalSpy spy(&watch, &ProgramWatch::ProgramStarted);
    watch.Start();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEPREFIX", prefix);
    environment.insert("RENAME_TO", R"(C:\Games\Racer.exe)");
    TestChild wine;
    ASSERT_TRUE(wine.Start(loader, {"rename", "400"}, 1, environment));
    ASSERT_TRUE(WaitForReport(
        spy, [](const QStringList& paths) { return paths.contains(R"(C:\Games\Racer.exe)"); }));
    // Each name, the loader, the Windows path and the mapped Unix path, appears in exactly one
    // report, also after further scans.
    EXPECT_EQ(CountReportsWith(spy, prefix + "/drive_c/Games/Racer.exe"), 1);
    QTest::qWait(300);
    EXPECT_EQ(CountReportsWith(spy, R"(C:\Games\Racer.exe)"), 1);
    EXPECT_EQ(CountReportsWith(spy, loader), 1);
}

} // namespace
