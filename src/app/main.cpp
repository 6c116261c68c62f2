// kovrant: the tray program.
#include "StartupOptions.h"
#include "TForm1.h"
#include "app/style/ShellStyle.h"
#include "platform/hid/HidBackendFactory.h"
#include "platform/hid/HidController.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

using namespace kovrant;

int main(int argc, char** argv) {
    // A file-size limit must fail the save that reaches it, and the failure be said,
    // instead of ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    if (StartupOptions::asksForHelp(argc, argv)) {
        std::fputs(StartupOptions::usage(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    ApplyShellStyle(app);
    QApplication::setApplicationName(QStringLiteral("kovrant"));
    // Wayland desktops find the program's icon and name through its desktop entry.
    QApplication::setDesktopFileName(QStringLiteral("org.kovrant.Kovrant"));
    // The program lives in the tray: closing its window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    const StartupOptions options = StartupOptions::parse(app.arguments().mid(1));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "kovrant: %s (see kovrant --help)\n", qPrintable(options.error));
        return 2;
    }
    QString error;
    auto backend = platform::createHidBackend(
        options.simulate, options.simState,
        [](const QString& problem) {
            std::fprintf(stderr, "kovrant: warning: %s\n", qPrintable(problem));
        },
        error);
    if (!backend) {
        std::fprintf(stderr, "kovrant: %s\n", qPrintable(error));
        return 2;
    }
    auto controller = std::make_unique<platform::HidController>(std::move(backend));
    TForm1 mainWindow(options, std::move(controller));
    if (!mainWindow.constructed())
        return mainWindow.startupExitCode();
    mainWindow.FinishStartup();
    return QApplication::exec();
}
