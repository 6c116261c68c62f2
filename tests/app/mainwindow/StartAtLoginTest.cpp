// "Start at login" in the tray menu: the autostart entry exists exactly while it is on,
// starts this very program with "Hide", and is one the desktop's own validator accepts.
#include "MainWindowFixture.h"
#include "app/LoginStart.h"
#include "app/language/Language.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace kovrant {
namespace {

using test::MainWindowFixture;

// The user's configuration folder in a temporary folder, as long as it lives.
class UserConfigHome {
public:
    UserConfigHome()
        : saved_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit());
    }
    ~UserConfigHome() { qputenv("XDG_CONFIG_HOME", saved_); }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QByteArray saved_;
};

DeviceConstructor rv31() {
    return [](DeviceHost& host) { return std::make_unique<TClassDevice20XB3>(host); };
}

QMenu* trayMenu(MainWindowFixture& f) {
    return f.window().findChild<QMenu*>(QStringLiteral("TrayMenu"));
}

QAction* startAtLogin(MainWindowFixture& f) {
    QMenu* menu = trayMenu(f);
    return menu ? menu->findChild<QAction*>(QStringLiteral("StartAtLogin")) : nullptr;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// desktop-file-validate's verdict on an entry: empty when it accepts it.
QString validatorComplaint(const QString& path) {
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    if (!validator.waitForFinished())
        return QStringLiteral("desktop-file-validate did not run");
    const QString said = QString::fromUtf8(validator.readAll());
    if (validator.exitCode() == 0 && said.isEmpty())
        return {};
    return said + QStringLiteral(" (exit code %1)").arg(validator.exitCode());
}

TEST(StartAtLoginTest, TheTrayEntryWritesAndRemovesTheAutostartEntry) {
    UserConfigHome home;
    MainWindowFixture f({rv31()});
    QAction* entry = startAtLogin(f);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Start at login");
    const QString path = home.path() + "/autostart/org.kovrant.Kovrant.desktop";
    ASSERT_EQ(LoginStart::entryPath(), path);
    EXPECT_FALSE(entry->isChecked()); // off until the user turns it on

    entry->trigger();
    EXPECT_TRUE(entry->isChecked());
    const QByteArray written = readAll(path);
    EXPECT_TRUE(
        written.contains("\nExec=" + QCoreApplication::applicationFilePath().toUtf8() + " Hide\n"))
        << written.toStdString();
    EXPECT_EQ(validatorComplaint(path), QString());

    entry->trigger();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(QFileInfo::exists(path));

    // Another tool turned it on (or off) meanwhile: the menu shows the entry as it is.
    ASSERT_TRUE(LoginStart::turnOn(QStringLiteral("/usr/bin/kovrant")));
    emit trayMenu(f)->aboutToShow();
    EXPECT_TRUE(entry->isChecked());
    ASSERT_TRUE(LoginStart::turnOff());
    emit trayMenu(f)->aboutToShow();
    EXPECT_FALSE(entry->isChecked());
}

// The tray menu speaks the language chosen in the window, as the window does.
TEST(StartAtLoginTest, TheTrayEntryFollowsTheLanguage) {
    UserConfigHome home;
    MainWindowFixture f({rv31()});
    const QList<QAction*> actions = f.window().findChildren<QAction*>();
    const auto german = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
        return action->isCheckable() && action->data() == QVariant(int(German));
    });
    ASSERT_NE(german, actions.end());
    (*german)->trigger();
    EXPECT_EQ(startAtLogin(f)->text(), "Bei der Anmeldung starten");
}

// A folder that cannot take the entry leaves the check mark off and says where it failed.
TEST(StartAtLoginTest, AnEntryThatCannotBeWrittenIsSaid) {
    UserConfigHome home;
    QFile blocker(home.path() + "/autostart"); // a file where the folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MainWindowFixture f({rv31()});
    QAction* entry = startAtLogin(f);
    ASSERT_NE(entry, nullptr);
    MainWindowFixture::Answered box;
    MainWindowFixture::answerNextBox(QStringLiteral("BUTTON_OK"), &box);
    entry->trigger();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_EQ(box.message, "Start at login could not be changed: " + LoginStart::entryPath());
}

// The Exec line starts the program wherever it lies, with "Hide" alone: paths with spaces
// or characters the desktop reads as quoting, escapes or field codes are quoted so that
// the desktop runs exactly that file.
TEST(StartAtLoginTest, TheExecLineQuotesWhatTheDesktopWouldReadOtherwise) {
    struct Case {
        const char* program;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/kovrant", "Exec=/usr/bin/kovrant Hide"},
        {"/home/ann/My Builds/kovrant", "Exec=\"/home/ann/My Builds/kovrant\" Hide"},
        {"/opt/100%/kovrant", "Exec=/opt/100%%/kovrant Hide"},
        {"/opt/a$b\"c/kovrant", "Exec=\"/opt/a\\\\$b\\\\\"c/kovrant\" Hide"},
        {"/opt/back\\slash/kovrant", "Exec=\"/opt/back\\\\\\\\slash/kovrant\" Hide"},
    };
    const QByteArray templateText = "[Desktop Entry]\nType=Application\nName=Kovrant\n"
                                    "Exec=kovrant Hide\nTerminal=false\n";
    QTemporaryDir folder;
    for (const Case& c : cases) {
        const QByteArray entry = LoginStart::entryText(templateText, QString::fromUtf8(c.program));
        EXPECT_EQ(entry, QByteArray(templateText).replace("Exec=kovrant Hide", c.exec))
            << c.program;
        const QString path = folder.filePath(QStringLiteral("entry.desktop"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(entry);
        file.close();
        EXPECT_EQ(validatorComplaint(path), QString()) << c.program;
    }
    EXPECT_TRUE(
        LoginStart::entryText("[Desktop Entry]\nName=Kovrant\n", "/usr/bin/kovrant").isEmpty());
}

} // namespace
} // namespace kovrant
