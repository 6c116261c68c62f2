// Writes the RV62's three pages for each of its eight layouts into
// build/screenshots/rv62, each reached as a user reaches it: the program on an emulated
// keyboard that reports the layout (--simulate RV62:layout=N), its pages clicked open.

#include "MainWindowFixture.h"
#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "skin/TSkin.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

const char* const LayoutNames[] = {"US", "UK",     "RUSSIA", "KOREAN",
                                   "BR", "US_INT", "TURKEY", "GERMAN"};
const char* const PageNames[] = {"buttons", "sensitivity", "lighting"};

class KeyboardScreenshots : public ::testing::TestWithParam<int> {};

TEST_P(KeyboardScreenshots, EveryPageOfTheLayout) {
    const int layout = GetParam();
    test::MainWindowFixture::Options options;
    options.demo = false;
    options.simulate = "RV62:layout=" + std::to_string(layout);
    test::MainWindowFixture shell(
        {[](DeviceHost& host) { return std::make_unique<TClassDevice20QPL>(host); }}, options);
    TForm1& window = shell.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QDir folder(QStringLiteral(KOVRANT_SCREENSHOT_FOLDER));
    QDir().mkpath(folder.path());
    for (int page = 0; page < 3; ++page) {
        shell.click(QStringLiteral("Page%1").arg(page + 2));
        QTest::qWait(300);
        const QImage image = window.grab().toImage();
        const QString name =
            QStringLiteral("RV62_%1_%2.png").arg(LayoutNames[layout], PageNames[page]);
        EXPECT_TRUE(image.save(folder.filePath(name))) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, KeyboardScreenshots, ::testing::Range(0, 8));

} // namespace
} // namespace kovrant
