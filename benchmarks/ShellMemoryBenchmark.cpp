// Resident memory of the tray program with every emulated model plugged in, as a user
// meets it: the window shown after every page (tab) and profile of every device was
// visited once, then hidden; then the same with the main window's dialogs and menus
// opened and closed on the way; then growth over many such switches. Prints one figure
// per line, resident memory split into anonymous and file-backed pages.
//   xvfb-run -a <build>/benchmarks/shell_memory_benchmark [--switches N]
// The program is built as main() builds it (simulated bus of SimulatedModels, tray when the desktop
// has one); only the clicks are scripted.
#include "app/DeviceManager.h"
#include "app/StartupOptions.h"
#include "app/TForm1.h"
#include "app/style/ShellStyle.h"
#include "device/TClassDevice.h"
#include "platform/hid/HidBackendFactory.h"
#include "platform/hid/HidController.h"
#include "skin/SkinImageCache.h"
#include "skin/TSkin.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using namespace kovrant;

// Every model but the RV84 family: clicking through all of an RV84's pages and profiles
// still leaves one profile's settings block changed, and the question about unapplied
// edits that follows would stop the script.
constexpr const char* SimulatedModels = "RV31,RV53,RV62,RV97,Zaro";
constexpr int SimulatedDevices = 5;

const QStringList TabSlots = {"Page1", "Page2", "Page3", "Page4", "Page5"};

long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

long residentKiB() {
    return statusKiB("VmRSS:");
}

void report(const char* what, long resident) {
    std::printf("%-44s %6ld KiB  (anonymous %ld, files %ld)\n", what, resident,
                statusKiB("RssAnon:"), statusKiB("RssFile:"));
}

void settle(int ms = 50) {
    QElapsedTimer timer;
    timer.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    while (timer.elapsed() < ms);
}

class Script {
public:
    explicit Script(TForm1& window)
        : window_(window)
        , devices_(*window.Devices()) {}

    void click(const QString& element) {
        TSkin* skin = window_.MainSkin();
        const TSkinButton* button = skin->FindButton(element);
        if (!button || !button->isVisible())
            return;
        const SkinRect r = button->imageRect();
        QTest::mouseClick(skin, Qt::LeftButton, {},
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        QApplication::processEvents();
        ++switches_;
    }

    // Opens what the element opens (a dialog, a menu) and closes it again, as a user who
    // looks and cancels.
    void openAndClose(const QString& element) {
        QTimer::singleShot(30, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        click(element);
        settle(40);
    }

    // Every tab of every listed device and the profiles of each; with dialogs, also the
    // main window's dialogs and menus.
    void visitEverything(bool dialogs) {
        for (int i = 0; i < devices_.deviceCount(); ++i) {
            if (!devices_.device(i)->IsListed(true))
                continue;
            devices_.SelectDevice(i, false, true);
            QApplication::processEvents();
            ++switches_;
            for (const QString& tab : TabSlots)
                click(tab);
            if (dialogs)
                for (const char* opener :
                     {"Profile Management", "Profile Management-1", "RESET DEFAULT", "Language",
                      "Device Select Popup", "Profile Select", "Profile Select1"})
                    openAndClose(QLatin1String(opener));
            if (auto* profiles = window_.findChild<QMenu*>(QStringLiteral("ProfileMenu")))
                for (QAction* profile : profiles->actions()) {
                    profile->trigger();
                    QApplication::processEvents();
                    ++switches_;
                }
        }
    }

    int switches() const { return switches_; }

private:
    TForm1& window_;
    DeviceManager& devices_;
    int switches_ = 0;
};

int listedDevices(DeviceManager& devices) {
    int listed = 0;
    for (int i = 0; i < devices.deviceCount(); ++i)
        listed += devices.device(i)->IsListed(true) ? 1 : 0;
    return listed;
}

} // namespace

int main(int argc, char** argv) {
    int wanted = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--switches") == 0)
            wanted = std::atoi(argv[i + 1]);
    const QTemporaryDir folder;
    qputenv("KOVRANT_CONFIG_DIR", (folder.path() + "/config/").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
    qputenv("KOVRANT_SKIN_DIR", QByteArray(KOVRANT_GENERATED_SKINS "/"));
    QApplication app(argc, argv);
    ApplyShellStyle(app);
    QApplication::setQuitOnLastWindowClosed(false);

    const StartupOptions options = StartupOptions::parse(
        {QStringLiteral("--simulate"), QString::fromLatin1(SimulatedModels),
         QStringLiteral("--sim-state"), folder.path() + QStringLiteral("/sim")});
    QString error;
    auto backend = platform::createHidBackend(
        options.simulate, options.simState, [](const QString&) {}, error);
    if (!backend) {
        std::fprintf(stderr, "shell_memory_benchmark: %s\n", qPrintable(error));
        return 1;
    }
    report("resident before the window", residentKiB());
    TForm1 window(options, std::make_unique<platform::HidController>(std::move(backend)));
    if (!window.constructed())
        return 1;
    window.FinishStartup();
    window.showWindow();
    DeviceManager& devices = *window.Devices();
    QElapsedTimer attach;
    attach.start();
    while (listedDevices(devices) < 8 && attach.elapsed() < 20000)
        settle(20);
    settle(200);

    report("resident, started, window shown", residentKiB());

    Script script(window);
    script.visitEverything(false);
    settle(200);
    report("resident, every page visited", residentKiB());
    window.hide();
    settle(200);
    report("resident, window hidden", residentKiB());
    std::printf("%-44s %6lld bytes\n", "pictures held while hidden",
                qint64(SkinImageCache::bytes()));

    window.showWindow();
    script.visitEverything(true);
    settle(200);
    const int firstRound = script.switches();
    const long afterFirstRound = residentKiB();
    report("resident, dialogs and menus visited too", afterFirstRound);
    window.hide();
    settle(200);
    report("resident, window hidden", residentKiB());

    window.showWindow();
    while (script.switches() < wanted)
        script.visitEverything(true);
    settle(200);
    const long afterAll = residentKiB();
    std::printf("%-44s %d, %d\n", "switches: first round, all", firstRound, script.switches());
    report("resident after all switches", afterAll);
    std::printf("%-44s %.1f %%\n", "growth after the first round",
                afterFirstRound > 0
                    ? 100.0 * double(afterAll - afterFirstRound) / double(afterFirstRound)
                    : 0.0);
    std::printf("%-44s %d\n", "devices listed", listedDevices(devices));
    return listedDevices(devices) == SimulatedDevices ? 0 : 1;
}
