#include <QCoreApplication>

#include <gtest/gtest.h>

// Transfers wait in the event loop, which needs an application object.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
