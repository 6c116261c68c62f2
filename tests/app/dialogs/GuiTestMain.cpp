// GoogleTest entry point for the tests of the skinned windows: they are widgets, so they need a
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
