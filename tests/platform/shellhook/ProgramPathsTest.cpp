/*
 * Tests the Wine path mapping and the list of paths a process can be known by. WindowsPathInPrefix
 * turns a Windows path into a Unix one through a prefix's drive links or Wine's defaults, and
 * gives an empty string when no drive maps it; ProgramPathsOf takes a ProcessView, built here as
 * executable, arguments, working directory, WINEPREFIX and HOME, and lists every path the program
 * could be named by. The fixture builds a prefix in a temporary directory with a relative c: link
 * and an absolute d: link, so both kinds of link are followed.
 */
#include "platform/shellhook/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kovrant::platform;

namespace {

// A Wine prefix the way winecfg leaves it: drive links in "dosdevices".
class WinePrefix : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path();
        prefix_ = root_ + "/pfx";
        ASSERT_TRUE(QDir().mkpath(prefix_ + "/drive_c/Games"));
        ASSERT_TRUE(QDir().mkpath(prefix_ + "/dosdevices"));
        ASSERT_TRUE(QDir().mkpath(root_ + "/media/data"));
        // Relative to the dosdevices folder, so it leads to the prefix's drive_c.
        ASSERT_TRUE(QFile::link("../drive_c", prefix_ + "/dosdevices/c:"));
        ASSERT_TRUE(QFile::link(root_ + "/media/data", prefix_ + "/dosdevices/d:"));
    }
    QTemporaryDir dir_;
    QString root_;
    QString prefix_;
};

TEST_F(WinePrefix, WindowsPathsMapThroughTheDriveLinks) {
    struct Case {
        QString windows;
        QString expected; // "@" stands for the prefix, "~" for the folder holding it
    };
    // ".." never climbs above the drive root, so C:\..\..\etc\passwd stays inside drive_c; Z: is
    // the Unix root, and an unlinked letter, a UNC path, a bare name and a Unix path all give "".
    const Case cases[] = {
        {R"(C:\Games\Racer.exe)", "@/drive_c/Games/Racer.exe"},
        {R"(c:/Games/./old\..\Racer.exe)", "@/drive_c/Games/Racer.exe"},
        {R"(C:\..\..\etc\passwd)", "@/drive_c/etc/passwd"},
        {R"(D:\Setup\Game.exe)", "~/media/data/Setup/Game.exe"},
        {R"(Z:\usr\games\x)", "/usr/games/x"},
        {R"(E:\x.exe)", ""},
        {R"(\\server\share\x.exe)", ""},
        {"Racer.exe", ""},
        {"/usr/bin/racer", ""},
    };
    for (const Case& c : cases) {
        QString expected = c.expected;
        expected.replace("@", prefix_).replace("~", root_);
        EXPECT_EQ(WindowsPathInPrefix(c.windows, prefix_), expected) << c.windows.toStdString();
    }
}

// Without a dosdevices folder only C: (drive_c) and Z: (the Unix root) are mapped; any other
// letter gives "".
TEST_F(WinePrefix, PrefixWithoutDriveLinksUsesWinesDefaults) {
    const QString bare = root_ + "/bare";
    ASSERT_TRUE(QDir().mkpath(bare + "/drive_c"));
    EXPECT_EQ(WindowsPathInPrefix(R"(C:\x.exe)", bare), bare + "/drive_c/x.exe");
    EXPECT_EQ(WindowsPathInPrefix(R"(Z:\opt\x.exe)", bare), "/opt/x.exe");
    EXPECT_EQ(WindowsPathInPrefix(R"(D:\x.exe)", bare), "");
}

TEST_F(WinePrefix, ProgramPathsOfMadeUpProcesses) {
    QFile game(prefix_ + "/drive_c/Games/Racer.exe");
    ASSERT_TRUE(game.open(QIODevice::WriteOnly));
    game.close();
    // The prefix reached through a link: the file is named both ways.
    ASSERT_TRUE(QFile::link(prefix_, root_ + "/linked"));
    const QString loader = "/usr/lib/wine/wine64-preloader";

    struct Case {
        const char* name;
        ProcessView view;
        QStringList expected;
    };
    // An executable of "/" means none and gives an empty list; for a Wine loader the Windows path
    // follows the loader with slashes made backslashes and letter case kept, then the mapped Unix
    // path, and a prefix reached through a link adds the canonical path last.
    const Case cases[] = {
        {"native program", {"/usr/bin/racer", {"racer"}, "/home/u", "", ""}, {"/usr/bin/racer"}},
        {"no executable", {"/", {"x"}, "/", "", ""}, {}},
        {"Wine program",
         {loader, {R"(C:\Games\Racer.exe)", "-fullscreen"}, "/", prefix_, ""},
         {loader, R"(C:\Games\Racer.exe)", prefix_ + "/drive_c/Games/Racer.exe"}},
        {"forward slashes, other case",
         {loader, {"c:/GAMES/racer.EXE"}, "/", prefix_, ""},
         {loader, R"(c:\GAMES\racer.EXE)", prefix_ + "/drive_c/GAMES/racer.EXE"}},
        {"prefix through a link",
         {loader, {R"(C:\Games\Racer.exe)"}, "/", root_ + "/linked", ""},
         {loader, R"(C:\Games\Racer.exe)", root_ + "/linked/drive_c/Games/Racer.exe",
          prefix_ + "/drive_c/Games/Racer.exe"}},
        {"default prefix in HOME",
         {loader, {R"(C:\x.exe)"}, "/", "", "/home/u"},
         {loader, R"(C:\x.exe)", "/home/u/.wine/drive_c/x.exe"}},
        {"loader before Wine names the program",
         {"/usr/bin/wine64", {"wine64", R"(C:\Games\Racer.exe)"}, "/", prefix_, ""},
         {"/usr/bin/wine64", R"(C:\Games\Racer.exe)", prefix_ + "/drive_c/Games/Racer.exe"}},
        {"loader given a Unix file",
         {"/usr/bin/wine", {"wine", "bin/Tool.exe"}, "/opt/tool", "", ""},
         {"/usr/bin/wine", "/opt/tool/bin/Tool.exe"}},
        {"a .exe argument of a native program is not a program",
         {"/usr/bin/file", {"file", "x.exe"}, "/", "", ""},
         {"/usr/bin/file"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramPathsOf(c.view), c.expected) << c.name;
}

// "./racer" is resolved against the working directory, so the link's path is listed after the
// canonical executable.
TEST(ProgramPaths, StartedThroughALinkNamesBothPaths) {
    QTemporaryDir dir;
    const QString real = dir.path() + "/real-racer";
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(real, dir.path() + "/racer"));
    const QString canonical = QFileInfo(real).canonicalFilePath();
    const ProcessView view{canonical, {"./racer"}, dir.path(), "", ""};
    EXPECT_EQ(ProgramPathsOf(view), (QStringList{canonical, dir.path() + "/racer"}));
}

} // namespace
