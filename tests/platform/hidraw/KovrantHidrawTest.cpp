// The tray program on the real hidraw backend, against emulated devices on a umockdev bus.
#include "UmockdevHidBus.h"
#include "sim/SimCatalog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace kovrant::test {
namespace {

// One timeout shared by starting, waiting for output and waiting for exit.
constexpr int StartTimeoutMs = 15000;

class KovrantHidrawTest : public ::testing::Test {
protected:
    // Qt expects XDG_RUNTIME_DIR to have mode 0700 and warns otherwise, so the run folder gets
    // owner-only permissions.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("run"))));
        QFile::setPermissions(dir_.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Starts kovrant offscreen with folders of its own; it inherits $UMOCKDEV_DIR.
    void start(QProcess& process, const QStringList& words) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("KOVRANT_CONFIG_DIR"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("xdg")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        // Enables info messages for kovrant.shell. waitForOutput depends on this, because it looks
        // for the "kovrant.shell: started" line.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kovrant.shell.info=true"));
        process.setProcessEnvironment(env);
        // Merged so that log messages written to stderr appear in the output read into log.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(KOVRANT_PATH), words);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Appends everything read to log, so callers can print it on failure. Stops at the text, at
    // the deadline, or when the process exits. Returns whether the text was seen.
    static bool waitForOutput(QProcess& process, QByteArray& log, const QByteArray& text) {
        const QDeadlineTimer deadline(StartTimeoutMs);
        while (!log.contains(text) && !deadline.hasExpired() &&
               process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(50);
            log += process.readAll();
        }
        return log.contains(text);
    }

    UmockdevHidBus bus;
    QTemporaryDir dir_;
};

// A Destroy that arrives while a replugged mouse is attaching waits for the attach to
// return; it used to free the device objects under it.
TEST_F(KovrantHidrawTest, DestroyRightAfterAReplugEndsTheProgramCleanly) {
    EmulatedHidraw& mouse = bus.plug(sim::createSimDevice("RV31"));
    // The delay before Destroy grows by 10 ms per run (0 to 50 ms), so it lands at different
    // points of the replugged mouse's attach.
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        QProcess kovrant;
        QByteArray log;
        start(kovrant, {});
        ASSERT_TRUE(waitForOutput(kovrant, log, "kovrant.shell: started")) << log.toStdString();
        mouse.unplug();
        mouse.plug();
        QThread::msleep(unsigned(run) * 10);
        QProcess destroy;
        // A second instance given the Destroy word. It is expected to report that it closed the
        // running one.
        start(destroy, {QStringLiteral("Destroy")});
        ASSERT_TRUE(destroy.waitForFinished(StartTimeoutMs));
        ASSERT_TRUE(kovrant.waitForFinished(StartTimeoutMs)) << log.toStdString();
        log += kovrant.readAll();
        EXPECT_EQ(kovrant.exitStatus(), QProcess::NormalExit) << log.toStdString();
        EXPECT_EQ(kovrant.exitCode(), 0);
        EXPECT_TRUE(destroy.readAll().contains("running instance closed"));
    }
}

} // namespace
} // namespace kovrant::test
