// The shell hook against a real X server (Xvfb under the test command). The test plays the
// window manager: it publishes "_NET_CLIENT_LIST" on the root window, listing windows that
// child processes really own.
#include "platform/shellhook/X11WindowWatch.h"

#include "TestChild.h"
#include "platform/shellhook/ShellHook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kovrant::platform;

namespace {

class WindowManagerStandIn {
public:
    WindowManagerStandIn() {
        // A server that lost its last client resets and refuses connections meanwhile.
        for (int attempt = 0; attempt < 40; ++attempt) {
            connection_ = xcb_connect(nullptr, nullptr);
            if (!xcb_connection_has_error(connection_))
                break;
            xcb_disconnect(connection_);
            connection_ = nullptr;
            QTest::qWait(50);
        }
        if (!connection_)
            return;
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        clientList_ = Atom("_NET_CLIENT_LIST");
    }
    ~WindowManagerStandIn() {
        if (!connection_)
            return;
        Withdraw();
        xcb_disconnect(connection_);
    }

    bool Connected() const { return connection_ != nullptr; }

    void Publish(const std::vector<uint32_t>& windows) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen_->root, clientList_,
                            XCB_ATOM_WINDOW, 32, uint32_t(windows.size()), windows.data());
        Sync();
    }
    // What a window manager leaves behind when it exits.
    void Withdraw() {
        xcb_delete_property(connection_, screen_->root, clientList_);
        Sync();
    }

    // A window of the test process itself.
    uint32_t CreateWindow() {
        const uint32_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        Sync();
        return window;
    }
    void SetPid(uint32_t window, uint32_t pid) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        Sync();
    }
    void SetClientMachine(uint32_t window, const char* host) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE,
                            XCB_ATOM_STRING, 8, uint32_t(std::strlen(host)), host);
        Sync();
    }

private:
    uint32_t Atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const uint32_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    uint32_t clientList_ = 0;
};

class X11ShellHook : public ::testing::Test {
protected:
    // One connection held for the whole suite: between tests the server would otherwise
    // lose its last client and reset, refusing the next test's connections for a while.
    static void SetUpTestSuite() {
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            wm_ = new WindowManagerStandIn;
    }
    static void TearDownTestSuite() {
        delete wm_;
        wm_ = nullptr;
    }

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "DISPLAY is not set; run under xvfb-run for the X11 shell hook";
        ASSERT_TRUE(wm_->Connected()) << "no X server at DISPLAY";
        wm_->Withdraw();
    }

    // Starts the test program with `count` windows; their ids are appended to `windows`.
    void
    OpenWindows(TestChild& child, int count, std::vector<uint32_t>& windows,
                const QString& program = TestProgram(), QStringList arguments = {},
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        arguments << "windows" << QString::number(count);
        ASSERT_TRUE(child.Start(program, arguments, count, environment));
        for (const QString& line : child.Output())
            windows.push_back(line.toUInt());
    }

    static inline WindowManagerStandIn* wm_ = nullptr;
};

TEST_F(X11ShellHook, TellsTheProgramOfEachNewClientOnce) {
    ShellHook hook(ShellHook::Backend::X11);
    ASSERT_EQ(hook.UsedBackend(), ShellHook::Backend::X11);
    QSignalSpy spy(&hook, &ShellHook::ProgramWindowCreated);

    // Open before the hook is on: not new.
    TestChild before;
    std::vector<uint32_t> listed;
    OpenWindows(before, 1, listed);
    wm_->Publish(listed);
    hook.SetShellHook(true, true);

    // The application's own window is never told.
    listed.push_back(wm_->CreateWindow());
    wm_->Publish(listed);

    // Two windows of one program in one change are one start.
    TestChild after;
    OpenWindows(after, 2, listed);
    wm_->Publish(listed);
    ASSERT_TRUE(WaitForReport(spy, [](const QStringList&) { return true; }));
    QTest::qWait(200);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{TestProgram()});

    // A window closing tells nothing; one opening later is told again.
    listed.pop_back();
    wm_->Publish(listed);
    TestChild third;
    OpenWindows(third, 1, listed);
    wm_->Publish(listed);
    ASSERT_TRUE(WaitForReport(spy, [](const QStringList&) { return true; }));
    QTest::qWait(200);
    EXPECT_EQ(spy.size(), 2);
}

TEST_F(X11ShellHook, ANewWindowManagerListingOpenWindowsTellsNothing) {
    ShellHook hook(ShellHook::Backend::X11);
    QSignalSpy spy(&hook, &ShellHook::ProgramWindowCreated);
    TestChild open;
    std::vector<uint32_t> listed;
    OpenWindows(open, 2, listed);
    wm_->Publish(listed);
    hook.SetShellHook(true, true);

    // The old manager leaves, the new one starts from nothing and lists what it finds;
    // the watch sees each step.
    wm_->Withdraw();
    QTest::qWait(150);
    wm_->Publish({});
    QTest::qWait(150);
    wm_->Publish({listed.rbegin(), listed.rend()});
    QTest::qWait(150);

    TestChild fresh;
    OpenWindows(fresh, 1, listed);
    wm_->Publish(listed);
    ASSERT_TRUE(WaitForReport(spy, [](const QStringList&) { return true; }));
    QTest::qWait(200);
    EXPECT_EQ(spy.size(), 1);
}

TEST_F(X11ShellHook, BusyWindowPausesTheHookWithoutForgetting) {
    ShellHook hook(ShellHook::Backend::X11);
    QSignalSpy spy(&hook, &ShellHook::ProgramWindowCreated);
    std::vector<uint32_t> listed;
    hook.SetShellHook(true, true);

    hook.SetShellHook(false, false);
    TestChild whileBusy;
    OpenWindows(whileBusy, 1, listed);
    wm_->Publish(listed);
    QTest::qWait(200);
    EXPECT_EQ(spy.size(), 0);

    hook.SetShellHook(true, false);
    EXPECT_TRUE(hook.Active());
    TestChild afterwards;
    OpenWindows(afterwards, 1, listed);
    wm_->Publish(listed);
    ASSERT_TRUE(WaitForReport(spy, [](const QStringList&) { return true; }));
    QTest::qWait(200);
    EXPECT_EQ(spy.size(), 1);
}

TEST_F(X11ShellHook, WineProgramIsToldInItsPrefix) {
    QTemporaryDir dir;
    const QString prefix = dir.path() + "/pfx";
    ASSERT_TRUE(QDir().mkpath(prefix + "/drive_c/Games"));
    ASSERT_TRUE(QDir().mkpath(prefix + "/dosdevices"));
    ASSERT_TRUE(QFile::link("../drive_c", prefix + "/dosdevices/c:"));
    QFile game(prefix + "/drive_c/Games/Racer.exe");
    ASSERT_TRUE(game.open(QIODevice::WriteOnly));
    game.close();

    ShellHook hook(ShellHook::Backend::X11);
    QSignalSpy spy(&hook, &ShellHook::ProgramWindowCreated);
    hook.SetShellHook(true, true);

    // Wine runs a program with its Windows path as argv[0].
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEPREFIX", prefix);
    TestChild wine;
    std::vector<uint32_t> listed;
    OpenWindows(wine, 1, listed, "/bin/bash",
                {"-c", R"(exec -a 'C:\Games\Racer.exe' "$0" "$@")", TestProgram()}, environment);
    wm_->Publish(listed);
    ASSERT_TRUE(WaitForReport(spy, [](const QStringList&) { return true; }));
    const QStringList paths = spy.at(0).at(0).toStringList();
    EXPECT_EQ(paths.value(0), TestProgram());
    // A profile linked either way, in any letter case, finds it.
    EXPECT_TRUE(paths.contains(R"(c:\games\RACER.EXE)", Qt::CaseInsensitive))
        << paths.join(", ").toStdString();
    EXPECT_TRUE(paths.contains(prefix + "/drive_c/Games/Racer.exe"))
        << paths.join(", ").toStdString();
}

TEST_F(X11ShellHook, WindowPidPropertyServesWithoutXRes) {
    auto watch = X11WindowWatch::Connect({.useXRes = false});
    ASSERT_TRUE(watch);
    QSignalSpy spy(watch.get(), &ProgramWatch::ProgramStarted);
    watch->Start();

    TestChild owner;
    ASSERT_TRUE(owner.Start(TestProgram(), {"wait"}, 1));
    const auto pid = uint32_t(owner.Pid());
    // Claimed by a client on another machine: its process number says nothing here.
    const uint32_t remote = wm_->CreateWindow();
    wm_->SetPid(remote, pid);
    wm_->SetClientMachine(remote, "elsewhere.example");
    wm_->Publish({remote});
    const uint32_t local = wm_->CreateWindow();
    wm_->SetPid(local, pid);
    wm_->Publish({remote, local});

    ASSERT_TRUE(WaitForReport(spy, [](const QStringList&) { return true; }));
    QTest::qWait(200);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{TestProgram()});
}

} // namespace
