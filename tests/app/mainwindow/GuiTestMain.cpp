// GoogleTest entry point for the main window tests: the window is a widget, so they need a
// QApplication (offscreen under CTest).
#include "app/style/ShellStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kovrant::ApplyShellStyle(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
