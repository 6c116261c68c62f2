// Writes each keyboard's three pages for every layout of its model into
// build/screenshots/keyboards, each reached as a user reaches it: the program on an
// emulated keyboard that reports the layout (--simulate RV84-1:layout=N), its pages
// clicked open.

#include "MainWindowFixture.h"
#include "devices/keyboard/rv62/Rv62Model.h"
#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "devices/keyboard/rv84/Rv84Models.h"
#include "devices/keyboard/rv84/TClassDeviceTVR.h"
#include "skin/TSkin.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace kovrant {
namespace {

// Pairs a model description with a constructor for the device class that drives it. Test
// parameters carry only an index into Keyboards.
struct Keyboard {
    const keyboard::KeyboardModel* model;
    std::unique_ptr<TClassDevice> (*make)(DeviceHost& host);
};

// One instantiation per device class gives a plain function pointer that Keyboards can store and
// the fixture can take as its device list.
template <class Device>
std::unique_ptr<TClassDevice> make(DeviceHost& host) {
    return std::make_unique<Device>(host);
}

const Keyboard Keyboards[] = {
    {&keyboard::Rv62Model, make<TClassDevice20QPL>},
    {&keyboard::Rv84Model, make<TClassDeviceTVR>},
    {&keyboard::Rv84v1Model, make<TClassDeviceTVR_1>},
    {&keyboard::Rv84v2Model, make<TClassDeviceTVR_2>},
};
// Indexed by the loop's page number; the loop clicks tab Page(page + 2), so Page2 is "buttons",
// Page3 "sensitivity" and Page4 "lighting".
const char* const PageNames[] = {"buttons", "sensitivity", "lighting"};

// Every layout of every keyboard: (keyboard, layout index).
std::vector<std::tuple<size_t, int>> everyLayout() {
    // One case per layout of each model, so a model with four layouts contributes four cases.
    std::vector<std::tuple<size_t, int>> cases;
    for (size_t k = 0; k < std::size(Keyboards); ++k)
        for (size_t layout = 0; layout < Keyboards[k].model->layouts.size(); ++layout)
            cases.emplace_back(k, int(layout));
    return cases;
}

class KeyboardScreenshots : public ::testing::TestWithParam<std::tuple<size_t, int>> {};

TEST_P(KeyboardScreenshots, EveryPageOfTheLayout) {
    const auto [k, layout] = GetParam();
    const keyboard::KeyboardModel& model = *Keyboards[k].model;
    test::MainWindowFixture::Options options;
    options.demo = false;
    // Layout index 2 appends ":layout=2" to the model identity, so the emulated keyboard plugged
    // in for this test reports that layout.
    options.simulate = std::string(model.identity.identity) + ":layout=" + std::to_string(layout);
    test::MainWindowFixture shell({Keyboards[k].make}, options);
    TForm1& window = shell.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QDir folder(QStringLiteral(KOVRANT_SCREENSHOT_FOLDER));
    QDir().mkpath(folder.path());
    // The three pages are shot in turn in one window, each opened by a real click on its tab.
    for (int page = 0; page < 3; ++page) {
        shell.click(QStringLiteral("Page%1").arg(page + 2));
        // Gives the freshly opened page 300 ms to show before the window is grabbed.
        QTest::qWait(300);
        const QImage image = window.grab().toImage();
        const QString name = QStringLiteral("%1_%2_%3.png")
                                 .arg(QLatin1String(model.identity.identity),
                                      QLatin1String(model.layouts[size_t(layout)].name),
                                      QLatin1String(PageNames[page]));
        // The file name is "<identity>_<layout name>_<page name>.png". A failed save is reported
        // with the name and the loop goes on to the next page.
        EXPECT_TRUE(image.save(folder.filePath(name))) << name.toStdString();
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
    const keyboard::KeyboardModel& model = *Keyboards[std::get<0>(info.param)].model;
    std::string name = model.identity.identity;
    // GoogleTest case names allow only letters, digits and underscores, so dashes are dropped from
    // the identity. The layout name is appended unchanged.
    std::erase(name, '-');
    return name + "_" + model.layouts[size_t(std::get<1>(info.param))].name;
}

// ValuesIn turns every (keyboard, layout) pair into its own test case, named by caseName.
INSTANTIATE_TEST_SUITE_P(Layout, KeyboardScreenshots, ::testing::ValuesIn(everyLayout()), caseName);

} // namespace
} // namespace kovrant
