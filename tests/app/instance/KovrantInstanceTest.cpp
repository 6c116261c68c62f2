// Runs the real program, offscreen, in a private runtime and configuration folder.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Upper bound in milliseconds for every wait in this file: start-up lines, exits, the private X
// server and tray, and window lookups.
constexpr int StartTimeoutMs = 15000;

// Owns one child process of the program under test. The environment is fixed at construction, and
// destruction kills a child that still runs, so a test that stops halfway leaves no process
// behind. The merged output builds up in log_ only as the wait methods read it.
class Kovrant {
public:
    // The process starts at once, and words become its command-line arguments. platform selects
    // the Qt platform plugin. DISPLAY is set only when display is non-empty; otherwise the test's
    // own value is inherited.
    Kovrant(const QString& runtime, const QString& config, const QStringList& words,
            const QString& platform = QStringLiteral("offscreen"), const QString& display = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        // Pointing the runtime and config folders into the fixture's temporary directory keeps
        // each test's socket, lock and stored data apart from other tests and from the user's own.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("KOVRANT_CONFIG_DIR"), config);
        // Turns on the info-level category whose lines ("started", "listed …", "window shown") the
        // tests wait for and count.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kovrant.shell.info=true"));
        process_.setProcessEnvironment(env);
        // With merged channels, one readAll collects both the usage errors and the log lines, so
        // log() holds both.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral(KOVRANT_PATH), words);
    }
    ~Kovrant() {
        // Kill rather than terminate, because the child may be stuck. The wait reaps it before the
        // QProcess object goes away.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Reads output until a line holding text appears or the process ends.
    bool waitFor(const QString& text, int timeoutMs = StartTimeoutMs) {
        // Searches the whole log so far, anywhere in a line. Text read during an earlier wait
        // therefore satisfies this at once.
        return waitUntil([&] { return log_.contains(text); }, timeoutMs);
    }
    // Reads output until count lines start with prefix or the process ends.
    bool waitForLines(const QString& prefix, qsizetype count) {
        // Counts over the whole log, earlier lines included. For example, expecting 2 "window
        // shown" lines means one from the instance's own start and one more after a second start.
        return waitUntil([&] { return lines(prefix).size() >= count; }, StartTimeoutMs);
    }
    int exitCode() const { return process_.exitCode(); }
    bool waitForExit(int timeoutMs = StartTimeoutMs) {
        // True only if the child ended within the time and did not crash. A nonzero exit code
        // still counts as a normal exit, and callers check it through exitCode. The readAll keeps
        // the log complete for the checks that follow.
        const bool ended = process_.waitForFinished(timeoutMs);
        log_ += QString::fromUtf8(process_.readAll());
        return ended && process_.exitStatus() == QProcess::NormalExit;
    }
    QStringList lines(const QString& prefix) const {
        // Matches only at the start of each newline-separated line, so counts can depend on the
        // exact prefix.
        QStringList found;
        for (const QString& line : log_.split(QLatin1Char('\n')))
            if (line.startsWith(prefix))
                found << line;
        return found;
    }
    const QString& log() const { return log_; }

private:
    template <typename Condition>
    bool waitUntil(Condition condition, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < timeoutMs) {
            if (!process_.waitForReadyRead(100) && process_.state() == QProcess::NotRunning)
                break;
            log_ += QString::fromUtf8(process_.readAll());
        }
        log_ += QString::fromUtf8(process_.readAll());
        return condition();
    }

    QProcess process_;
    QString log_;
};

// A desktop of its own with a system tray: a private Xvfb server and trayer on it, so the
// tray is there for this test alone.
class TrayDesktop {
public:
    TrayDesktop() {
        // If either tool is missing, ready_ stays false and the test using this desktop skips
        // itself.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            return;
        // Counts up from a fixed start to the first display number with neither a socket nor a
        // lock file, so it never collides with an X server that is already running.
        int number = 170;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
               QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            ++number;
        display_ = QStringLiteral(":%1").arg(number);
        // "-nolisten tcp" serves only the local socket, which is also what the following wait
        // looks for.
        server_.start(QStringLiteral("Xvfb"), {display_, QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // The socket file shows the server accepts connections. mid(1) drops the colon, so ":171"
        // is looked for as "/tmp/.X11-unix/X171". Without it, ready_ stays false.
        if (!waitUntil([this] {
                return QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + display_.mid(1));
            }))
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        tray_.setProcessEnvironment(env);
        tray_.start(QStringLiteral("trayer"), {});
        // Ready only once the tray owns its selection, not merely once it was launched. Otherwise
        // the program could start before the tray exists and decide there is none.
        ready_ = waitUntil([this] { return trayOwned(); });
    }
    ~TrayDesktop() {
        // Tray first, since it is a client of the server. Each process gets 3 s to end before it
        // is killed, and the last wait reaps it either way.
        for (QProcess* process : {&tray_, &server_}) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished();
        }
    }
    bool ready() const { return ready_; }
    const QString& display() const { return display_; }

private:
    template <typename Condition>
    static bool waitUntil(Condition condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > StartTimeoutMs)
                return false;
            QThread::msleep(50);
        }
        return true;
    }
    // Whether a tray manager owns the selection Qt looks for.
    bool trayOwned() const {
        const QByteArray name = display_.toLocal8Bit();
        // A new connection is made on each poll. The unique_ptr disconnects it on every return,
        // including the error return, which xcb still requires.
        xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
        const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owner(connection,
                                                                                 &xcb_disconnect);
        if (xcb_connection_has_error(connection))
            return false;
        // S0 is the tray selection of screen 0, the only screen this server has.
        const char* selection = "_NET_SYSTEM_TRAY_S0";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
            xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, uint16_t(strlen(selection)), selection),
                nullptr),
            &free);
        if (!atom)
            return false;
        const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> reply(
            xcb_get_selection_owner_reply(connection,
                                          xcb_get_selection_owner(connection, atom->atom), nullptr),
            &free);
        return reply && reply->owner != XCB_NONE;
    }

    QString display_;
    QProcess server_;
    QProcess tray_;
    bool ready_ = false;
};

// Each test gets a new temporary folder holding "run" and "config". Only "run" is created, so
// tests can check that the program made no config folder.
class KovrantInstance : public ::testing::Test {
protected:
    Kovrant start(const QStringList& words) { return {runtime(), config(), words}; }
    Kovrant startOnX(const QStringList& words, const QString& display = {}) {
        // With an empty display the child inherits the test's DISPLAY.
        return {runtime(), config(), words, QStringLiteral("xcb"), display};
    }
    QString runtime() const { return dir_.filePath(QStringLiteral("run")); }
    QString config() const { return dir_.filePath(QStringLiteral("config")); }
    void SetUp() override {
        QDir().mkpath(runtime());
        // Owner-only rights, as an XDG runtime folder must have, since the program keeps its
        // socket and lock there.
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    // Destroyed with the fixture, taking everything the program wrote along with it.
    QTemporaryDir dir_;
};

// The X server's view of the windows of one WM_CLASS, as a script or a window manager
// finds them: their titles, nested windows included (a reparenting manager frames them).
class XWindows {
public:
    // An error here shows up only through connected(), which the test asserts.
    XWindows()
        : connection_(xcb_connect(nullptr, nullptr)) {}
    ~XWindows() { xcb_disconnect(connection_); }
    bool connected() const { return !xcb_connection_has_error(connection_); }

    QStringList titlesOfClass(const QByteArray& wmClass) {
        QStringList titles;
        // The search starts at the root of the first screen.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        collect(root, wmClass, titles);
        return titles;
    }

private:
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        // At most 1024 32-bit units are read. The xcb reply is freed through the unique_ptr, and a
        // missing reply gives an empty value.
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, name, type, 0, 1024),
                                   nullptr),
            &free);
        if (!reply)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }
    xcb_atom_t atom(const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(connection_,
                                  xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name),
                                  nullptr),
            &free);
        // Interned with only_if_exists 0, so the atom is created if needed.
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    void collect(xcb_window_t window, const QByteArray& wmClass, QStringList& titles) {
        // WM_CLASS holds the instance and the class name, each ended by a zero.
        const QList<QByteArray> names =
            property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
        // Compares the second zero-ended name, the class. For example, "inst\0cls\0" splits into
        // "inst", "cls" and an empty part, so names[1] is "cls".
        if (names.size() >= 2 && names[1] == wmClass)
            titles << QString::fromUtf8(
                property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING")));
        // Depth first through the whole tree, so a window framed by a reparenting manager is still
        // reached under its frame.
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr), &free);
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            collect(children[i], wmClass, titles);
    }

    // Raw and owned here; the destructor disconnects it.
    xcb_connection_t* connection_;
};

} // namespace

TEST_F(KovrantInstance, DemoListsEveryModelInTableOrderAndShowsTheWindow) {
    Kovrant demo = start({QStringLiteral("Demo")});
    // Waiting for "started" first means the listed lines, printed earlier, are already in the log.
    ASSERT_TRUE(demo.waitFor(QStringLiteral("kovrant.shell: started"))) << demo.log().toStdString();
    const QStringList expected{
        QStringLiteral("kovrant.shell: listed 0 RV31 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 1 RV53 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 2 RV62 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 3 RV84 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 4 RV84-1 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 5 RV84-2 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 6 RV97 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 7 Zaro Monitor (Virtual Device)"),
    };
    // Only the first eight listed lines are compared, in order.
    EXPECT_EQ(demo.lines(QStringLiteral("kovrant.shell: listed ")).mid(0, 8), expected);
    EXPECT_TRUE(demo.log().contains(QStringLiteral("window shown")));
}

TEST_F(KovrantInstance, HideKeepsTheWindowInTheTrayAndASecondStartBringsItUp) {
    TrayDesktop desktop;
    if (!desktop.ready())
        GTEST_SKIP() << "needs Xvfb and trayer";
    Kovrant first = startOnX({QStringLiteral("Demo"), QStringLiteral("Hide")}, desktop.display());
    ASSERT_TRUE(first.waitFor(QStringLiteral("kovrant.shell: started")))
        << first.log().toStdString();
    // Checked right after "started", so this covers only the output up to that point.
    EXPECT_FALSE(first.log().contains(QStringLiteral("window shown")));
    EXPECT_FALSE(first.log().contains(QStringLiteral("ignored")));
    // No words: this instance only reaches the first and exits, and the first then shows its
    // window.
    Kovrant second = startOnX({}, desktop.display());
    EXPECT_TRUE(second.waitForExit());
    EXPECT_TRUE(first.waitFor(QStringLiteral("window shown"))) << first.log().toStdString();
}

// Without a tray the window is all there is of the program: "Hide" cannot hide it, it
// shows with no device at all, and a second start brings it up again.
TEST_F(KovrantInstance, WithoutATrayHideIsIgnoredAndASecondStartRaisesTheEmptyWindow) {
    Kovrant first = start({QStringLiteral("Hide")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("kovrant.shell: started")))
        << first.log().toStdString();
    // Exactly one line each, so the hidden start neither repeated the warning nor showed the
    // window twice.
    EXPECT_EQ(first.lines(QStringLiteral("kovrant: this desktop has no system tray")).size(), 1);
    EXPECT_EQ(first.lines(QStringLiteral("kovrant.shell: window shown")).size(), 1);
    Kovrant second = start({});
    EXPECT_TRUE(second.waitForExit());
    EXPECT_TRUE(first.waitForLines(QStringLiteral("kovrant.shell: window shown"), 2))
        << first.log().toStdString();
}

// Words are checked before anything starts: help is printed, and a mistyped word is one
// line on stderr and a usage exit, never a window nobody asked for.
TEST_F(KovrantInstance, HelpAndMistakenWordsEndBeforeAnythingStarts) {
    struct Case {
        QStringList words;
        int exitCode;
        const char* says;
    };
    // An empty value after "=" fails the same way as a missing one, even with a valid word after
    // it.
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "usage: kovrant"},
        {{QStringLiteral("Hdie")}, 2, "kovrant: unknown word 'Hdie' (see kovrant --help)"},
        {{QStringLiteral("--simulate")}, 2, "kovrant: --simulate needs a value"},
        {{QStringLiteral("--simulate="), QStringLiteral("Demo")}, 2, "--simulate needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(u' ').toStdString());
        Kovrant kovrant = start(c.words);
        ASSERT_TRUE(kovrant.waitForExit());
        EXPECT_EQ(kovrant.exitCode(), c.exitCode);
        EXPECT_TRUE(kovrant.log().contains(QLatin1String(c.says))) << kovrant.log().toStdString();
        EXPECT_FALSE(kovrant.log().contains(QStringLiteral("started")));
    }
    // None of the cases created the config folder.
    EXPECT_FALSE(QDir(config()).exists());
}

TEST_F(KovrantInstance, DestroyWithoutARunningInstanceStartsNothing) {
    Kovrant destroy = start({QStringLiteral("Destroy")});
    ASSERT_TRUE(destroy.waitForExit());
    EXPECT_FALSE(destroy.log().contains(QStringLiteral("started")));
    // With nothing to close, the program exits without creating its config folder.
    EXPECT_FALSE(QDir(config()).exists());
}

TEST_F(KovrantInstance, DestroyDeleteAloneStartsNormallyAndDeletesNothing) {
    Kovrant first = start({QStringLiteral("DestroyDelete"), QStringLiteral("Demo")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("kovrant.shell: started")));
    Kovrant destroy = start({QStringLiteral("Destroy")});
    EXPECT_TRUE(destroy.waitForExit());
    EXPECT_TRUE(first.waitForExit());
    // The files written by Demo remain, because DestroyDelete reached the program only at start,
    // with no Destroy beside it.
    EXPECT_TRUE(QFile::exists(config() + QStringLiteral("/lightSyncData.bin")));
    EXPECT_TRUE(QFile::exists(config() + QStringLiteral("/Default1.RV31")));
}

TEST_F(KovrantInstance, DestroyWithDeleteEndsTheRunningInstanceAndItsStoredData) {
    Kovrant first = start({QStringLiteral("Demo")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("kovrant.shell: started")));
    // Proves the stored data exists first, so the final check shows it was removed rather than
    // never written.
    ASSERT_TRUE(QFile::exists(config() + QStringLiteral("/Default5.ZAROMO")));
    Kovrant destroy = start({QStringLiteral("DestroyDelete"), QStringLiteral("Destroy")});
    EXPECT_TRUE(destroy.waitForExit());
    EXPECT_TRUE(destroy.log().contains(QStringLiteral("running instance closed")));
    EXPECT_TRUE(first.waitForExit());
    // On failure, the names of the files that were left are printed.
    EXPECT_FALSE(QDir(config()).exists()) << QDir(config()).entryList().join(u' ').toStdString();
}

// A second instance finds the first through its socket, so nothing looks for the window by
// caption: it carries the application title, and scripts find it by its WM_CLASS.
TEST_F(KovrantInstance, TheWindowIsFoundByItsClassAndCarriesTheApplicationTitle) {
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        GTEST_SKIP() << "DISPLAY is not set; run under xvfb-run to see the X window";
    XWindows x;
    ASSERT_TRUE(x.connected());
    Kovrant demo = startOnX({QStringLiteral("Demo")});
    ASSERT_TRUE(demo.waitFor(QStringLiteral("window shown"))) << demo.log().toStdString();
    QStringList titles;
    QElapsedTimer timer;
    timer.start();
    // Polled, because the window may be mapped and titled after the log line.
    while (!titles.contains(QStringLiteral("Vyr Kestro App")) && timer.elapsed() < StartTimeoutMs) {
        QThread::msleep(50);
        titles = x.titlesOfClass("kovrant");
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("Vyr Kestro App")))
        << titles.join(u'|').toStdString();
}

// A close that arrives while devices attach waits until their operations have returned;
// it used to destroy the device objects under the waiting attach. Destroy is sent the
// moment the mailbox exists, when every emulated device is still attaching.
TEST_F(KovrantInstance, DestroyWhileDevicesAttachEndsTheProgramCleanly) {
    const QString socket = runtime() + QStringLiteral("/kovrant/instance.sock");
    const QString simState = config() + QStringLiteral("-sim");
    // Repeated because the overlap of Destroy with attaching devices depends on timing. The socket
    // is removed before each run, so the wait sees the new instance's socket rather than one left
    // from the run before.
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        QFile::remove(socket);
        Kovrant first = start({QStringLiteral("--simulate"), QStringLiteral("all"),
                               QStringLiteral("--sim-state"), simState, QStringLiteral("Hide")});
        QElapsedTimer waited;
        waited.start();
        // Polling every 1 ms sends Destroy as soon as the socket file appears.
        while (!QFile::exists(socket) && waited.elapsed() < StartTimeoutMs)
            QThread::msleep(1);
        ASSERT_TRUE(QFile::exists(socket)) << first.log().toStdString();
        Kovrant destroy = start({QStringLiteral("Destroy")});
        ASSERT_TRUE(destroy.waitForExit());
        EXPECT_TRUE(destroy.log().contains(QStringLiteral("running instance closed")))
            << destroy.log().toStdString();
        ASSERT_TRUE(first.waitForExit()) << first.log().toStdString();
        // A zero exit code shows the close ended the program normally.
        EXPECT_EQ(first.exitCode(), 0);
    }
}

// A Destroy sent while the program starts, before its mailbox exists, waits for the
// mailbox instead of being lost.
TEST_F(KovrantInstance, DestroySentDuringStartIsNotLost) {
    const QString lock = runtime() + QStringLiteral("/kovrant/instance.lock");
    Kovrant first = start({QStringLiteral("Demo")});
    QElapsedTimer waited;
    waited.start();
    // The lock file exists before the mailbox, so Destroy goes out during start.
    while (!QFile::exists(lock) && waited.elapsed() < StartTimeoutMs)
        QThread::msleep(1);
    QThread::msleep(20); // the lock is taken right after its file is opened
    Kovrant destroy = start({QStringLiteral("Destroy")});
    ASSERT_TRUE(destroy.waitForExit());
    EXPECT_TRUE(first.waitForExit()) << first.log().toStdString();
    EXPECT_TRUE(destroy.log().contains(QStringLiteral("running instance closed")))
        << destroy.log().toStdString() << first.log().toStdString();
}

// A runtime folder or lock the program cannot use is said, with a failing exit code, not
// taken for a running instance.
TEST_F(KovrantInstance, AnUnusableLockIsSaidAndFailsTheStart) {
    const QString folder = runtime() + QStringLiteral("/kovrant");
    // A directory in place of the lock file makes the lock impossible to open.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/instance.lock")));
    Kovrant kovrant = start({QStringLiteral("Demo")});
    ASSERT_TRUE(kovrant.waitForExit());
    // A nonzero code, together with the message and no "started", shows the start failed instead
    // of contacting a supposed running instance.
    EXPECT_NE(kovrant.exitCode(), 0);
    EXPECT_TRUE(kovrant.log().contains(QStringLiteral("kovrant: cannot open the instance lock")))
        << kovrant.log().toStdString();
    EXPECT_FALSE(kovrant.log().contains(QStringLiteral("started")));
}
