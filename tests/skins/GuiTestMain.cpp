#include <QGuiApplication>

#include <gtest/gtest.h>

// Caption measurement needs the font database of a running QGuiApplication.
int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
