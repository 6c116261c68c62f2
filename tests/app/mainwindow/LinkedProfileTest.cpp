// A program linked to a profile switches the device to it when the program starts: under
// a real window manager through the X client list, and through the process watch where
// there is no X11.

#include "MainWindowFixture.h"
#include "app/DeviceManager.h"
#include "device/ProfileStore.h"
#include "device/TClassDevice.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

constexpr int LinkedProfile = 3;

class LinkedProfileTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (QProcess* process : {&program, &windowManager}) {
            process->closeWriteChannel();
            process->kill();
            process->waitForFinished(2000);
        }
        qunsetenv("XDG_SESSION_TYPE");
    }

    // The test program under a name of its own, linked in upper case to profile 3 of the
    // mouse; answers the path it really has.
    QString linkProgram(TClassDevice& mouse) {
        const QString path = folder.filePath(QStringLiteral("Racer-Game"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(SHELLHOOK_TEST_PROGRAM), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        std::span<uint8_t> linked;
        mouse.GetProfileRecord(LinkedProfile, &linked);
        const QString stored = path.toUpper();
        EXPECT_LT(size_t(stored.size()), ProfileStore::LinkedProgramUnits);
        std::fill(linked.begin(), linked.end(), 0);
        for (qsizetype i = 0; i < stored.size(); ++i) {
            linked[size_t(2 * i)] = uint8_t(stored[i].unicode());
            linked[size_t(2 * i + 1)] = uint8_t(stored[i].unicode() >> 8);
        }
        mouse.SaveProfiles();
        mouse.LoadProfiles();
        return path;
    }

    bool startProgram(const QString& path, const QStringList& arguments) {
        program.start(path, arguments);
        return program.waitForStarted(5000) && program.waitForReadyRead(5000);
    }

    QTemporaryDir folder;
    QProcess program;
    QProcess windowManager;
};

TEST_F(LinkedProfileTest, AWindowOfTheLinkedProgramSwitchesTheMouseAndItsEndKeepsTheProfile) {
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (!qEnvironmentVariableIsSet("DISPLAY") || openbox.isEmpty())
        GTEST_SKIP() << "needs an X display and openbox";
    windowManager.start(openbox, {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(windowManager.waitForStarted(5000));
    QTest::qWait(500); // the manager takes over the screen and publishes its client list

    test::MainWindowFixture f(
        {[](DeviceHost& host) { return std::make_unique<TClassDevice20XB3>(host); }});
    TClassDevice& mouse = *f.window().Devices()->currentDevice();
    const QString path = linkProgram(mouse);
    ASSERT_NE(mouse.ShownProfile, LinkedProfile);

    ASSERT_TRUE(startProgram(path, {QStringLiteral("windows"), QStringLiteral("1")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mouse.ShownProfile == LinkedProfile; }, 5000));

    program.closeWriteChannel();
    program.waitForFinished(5000);
    QTest::qWait(300);
    EXPECT_EQ(mouse.ShownProfile, LinkedProfile);
}

TEST_F(LinkedProfileTest, WithoutX11TheStartedProcessSwitchesTheMouse) {
    qputenv("XDG_SESSION_TYPE", "wayland");
    test::MainWindowFixture f(
        {[](DeviceHost& host) { return std::make_unique<TClassDevice20XB3>(host); }});
    TClassDevice& mouse = *f.window().Devices()->currentDevice();
    const QString path = linkProgram(mouse);
    ASSERT_TRUE(startProgram(path, {QStringLiteral("wait")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mouse.ShownProfile == LinkedProfile; }, 5000));
}

} // namespace
} // namespace kovrant
