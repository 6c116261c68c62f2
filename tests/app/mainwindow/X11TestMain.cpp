// GoogleTest entry point for the shell tests that want a real X server where there is
// one (the offscreen platform's small screen would cut the window, and the shell hook
// watches real X clients), else offscreen.
#include "app/style/ShellStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    kovrant::ApplyShellStyle(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
