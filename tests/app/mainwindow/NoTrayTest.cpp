// Where the desktop shows no tray icons the window is the program's only presence: it
// shows at start even with no device, says why it is empty, and closing it quits.

#include "MainWindowFixture.h"
#include "app/DeviceManager.h"
#include "app/EmptyStatePage.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "platform/hid/HidController.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "sim/SimCatalog.h"
#include "skin/TSkin.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

using test::MainWindowFixture;

DeviceConstructor rv31() {
    return [](DeviceHost& host) { return std::make_unique<TClassDevice20XB3>(host); };
}

platform::SimulatedHidBackend& bus(MainWindowFixture& f) {
    return static_cast<platform::SimulatedHidBackend&>(
        f.window().Devices()->hidController().backend());
}

QString emptyCaption(MainWindowFixture& f, const char* element) {
    const TSkinButton* button = f.window().EmptyState()->Page()->FindButton(element);
    return button ? button->caption() : QString();
}

TEST(NoTrayTest, TheWindowShowsWithNoDeviceAndNamesTheModels) {
    MainWindowFixture f({rv31()}, {.demo = false, .tray = false, .show = false});
    EXPECT_TRUE(f.window().isVisible());
    ASSERT_TRUE(f.window().EmptyState()->IsShown());
    EXPECT_EQ(emptyCaption(f, "Empty Title"), "No Vyr device connected");
    EXPECT_EQ(emptyCaption(f, "Empty Models"), "Supported models: RV31");
    EXPECT_FALSE(f.window().EmptyState()->Page()->FindButton("Empty Hint")->isVisible());
    for (const char* element : {"Page2", "Profile Select", "Device Select Popup"})
        EXPECT_FALSE(f.visible(element)) << element;
    EXPECT_FALSE(f.enabled("Apply"));
}

// A device that arrives takes the window over; when it leaves, the window stays and is
// empty again.
TEST(NoTrayTest, DevicesComeAndGoWhileTheWindowStays) {
    MainWindowFixture f({rv31()}, {.demo = false, .tray = false});
    bus(f).addDevice(sim::createSimDevice("RV31"), false);
    bus(f).plug("RV31");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.window().EmptyState()->IsShown(); }));
    EXPECT_TRUE(f.visible("Page2"));
    EXPECT_TRUE(f.enabled("Apply"));
    EXPECT_EQ(f.caption("Device Select Popup"), "RV31");
    bus(f).unplug("RV31");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.window().EmptyState()->IsShown(); }));
    EXPECT_TRUE(f.window().isVisible());
    EXPECT_FALSE(f.visible("Page2"));
}

TEST(NoTrayTest, ClosingTheWindowQuits) {
    MainWindowFixture f({rv31()}, {.demo = true, .tray = false, .show = false});
    ASSERT_TRUE(f.window().isVisible());
    f.click("Exit");
    EXPECT_FALSE(f.window().isVisible());
    EXPECT_TRUE(f.window().Devices()->isTerminating());
}

// With a tray the program keeps the rule it always had: no device, no window.
TEST(NoTrayTest, WithATrayNoDeviceMeansNoWindow) {
    MainWindowFixture f({rv31()}, {.demo = false, .tray = true, .show = false});
    EXPECT_FALSE(f.window().isVisible());
}

} // namespace
} // namespace kovrant
