// kovrant: the tray program.
#include "StartupOptions.h"
#include "TForm1.h"
#include "hid/HidController.h"
#include "hid/hidraw/HidrawBackend.h"

#include <QApplication>

using namespace kovrant;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kovrant"));
    // The program lives in the tray: closing its window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    const StartupOptions options = StartupOptions::parse(app.arguments().mid(1));
    auto controller =
        std::make_unique<platform::HidController>(std::make_unique<platform::HidrawBackend>());
    TForm1 mainWindow(options, std::move(controller));
    if (!mainWindow.constructed())
        return 0;
    mainWindow.FinishStartup();
    return QApplication::exec();
}
