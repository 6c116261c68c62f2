#include "MainWindowFixture.h"
#include "app/DeviceManager.h"
#include "app/UserGuide.h"
#include "app/dialogs/TFormHint.h"
#include "app/language/LanguageManager.h"
#include "device/TClassDeviceModel.h"
#include "devices/keyboard/rv84/TClassDeviceTVR.h"
#include "devices/monitor/zaro/TClassDeviceQIR4H2091.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "skin/SkinImageCache.h"
#include "skin/TSkin.h"
#include "tests/device/PlainRv31.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace kovrant {
namespace {

using test::MainWindowFixture;

// A mouse with four pages of its own, which with light sync fills all five tabs.
constexpr std::array<PageTextRows, 4> FourPages{{{87, 91}, {88, 88}, {89, 89}, {122, 122}}};
const DeviceModelTraits FourPageTraits = [] {
    DeviceModelTraits traits = Rv31Traits;
    traits.pageTable = FourPages;
    traits.basePages = false;
    traits.modelName = u"FOUR";
    traits.deviceImagePath = "none.bmp";
    return traits;
}();

template <typename Device>
DeviceConstructor make() {
    return [](DeviceHost& host) { return std::make_unique<Device>(host); };
}

// Counts the resets the main window asks for; the models' own resets come with their
// protocols.
class FourPageMouse : public TClassDeviceModel {
public:
    explicit FourPageMouse(DeviceHost& host)
        : TClassDeviceModel(host, FourPageTraits) {}
    void ResetToDefaults() override { ++resets; }
    int resets = 0;
};

const QStringList Tabs = {"Page1", "Page2", "Page3", "Page4", "Page5"};

QStringList visibleTabs(MainWindowFixture& f) {
    QStringList shown;
    for (const QString& tab : Tabs)
        if (f.visible(tab))
            shown << tab;
    return shown;
}

TEST(MainWindowTest, ThreePagesAndLightSyncTakeTheLastFourTabSlots) {
    MainWindowFixture f({make<TClassDevice20XB3>()});
    ASSERT_TRUE(f.window().constructed());
    EXPECT_EQ(visibleTabs(f), (QStringList{"Page2", "Page3", "Page4", "Page5"}));
    EXPECT_EQ(f.caption("Page2"), "Buttons");
    EXPECT_EQ(f.caption("Page4"), "Light FX");
    EXPECT_EQ(f.caption("Page5"), "Light FX Sync");
    EXPECT_TRUE(f.visible("Profile Select"));
    EXPECT_TRUE(f.visible("Profile Management-1"));
    EXPECT_FALSE(f.visible("Profile Select1"));

    f.click("Page5");
    EXPECT_TRUE(f.skin().IsChecked("Page5"));
    EXPECT_EQ(f.caption("Page Caption"), "Light FX Sync");
    f.click("Page3");
    EXPECT_EQ(f.window().Devices()->currentDevice()->RequestedPage, 1);
    EXPECT_EQ(f.caption("Page Caption"), "Sensitivity");
}

TEST(MainWindowTest, FivePagesUseEverySlotAndTheFivePageLayout) {
    MainWindowFixture f({make<FourPageMouse>()});
    ASSERT_TRUE(f.window().constructed());
    EXPECT_EQ(visibleTabs(f), Tabs);
    EXPECT_EQ(f.caption("Page1"), "Buttons");
    EXPECT_EQ(f.caption("Page5"), "Light FX Sync");
    EXPECT_TRUE(f.visible("Profile Select1"));
    EXPECT_TRUE(f.visible("Profile Management"));
    EXPECT_FALSE(f.visible("Profile Select"));
    f.click("Page4");
    EXPECT_EQ(f.window().Devices()->currentDevice()->RequestedPage, 3);
}

TEST(MainWindowTest, TheMonitorShowsOnlyTheLightSyncTabAndNoProfiles) {
    MainWindowFixture f({make<TClassDeviceQIR4H2091>()});
    ASSERT_TRUE(f.window().constructed());
    EXPECT_EQ(visibleTabs(f), QStringList{"Page2"});
    EXPECT_EQ(f.caption("Page2"), "Light FX Sync");
    EXPECT_FALSE(f.enabled("Profile Select"));
    EXPECT_FALSE(f.enabled("Profile Management-1"));
}

TEST(MainWindowTest, NavigationAppearsOnlyWithMoreThanOneDevice) {
    {
        MainWindowFixture one({make<TClassDevice20XB3>()});
        EXPECT_FALSE(one.visible("Next Device Page"));
        EXPECT_FALSE(one.visible("Prev Device Page"));
        EXPECT_FALSE(one.enabled("Device Select Popup"));
        EXPECT_EQ(one.caption("Device Select Popup"), "RV31");
    }
    MainWindowFixture two({make<TClassDevice20XB3>(), make<TClassDeviceQIR4H2091>()});
    EXPECT_TRUE(two.visible("Next Device Page"));
    EXPECT_TRUE(two.enabled("Device Select Popup"));
    two.click("Next Device Page");
    EXPECT_EQ(two.window().Devices()->CurrentDevice, 1);
    EXPECT_EQ(two.caption("Device Select Popup"), "Zaro Monitor");
    EXPECT_EQ(visibleTabs(two), QStringList{"Page2"});
}

// Scripts and tests find the window by its object name, never by caption, so the caption
// is the title the user reads.
TEST(MainWindowTest, TheWindowIsFoundByObjectNameAndCarriesTheApplicationTitle) {
    MainWindowFixture f({make<TClassDevice20XB3>()});
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::ranges::find_if(
        windows, [](const QWidget* window) { return window->objectName() == "TForm1"; });
    ASSERT_NE(found, windows.end());
    EXPECT_EQ(*found, &f.window());
    EXPECT_EQ((*found)->windowTitle(), "Vyr Kestro App");
}

// The three RV84 classes answer one model name, which heads the page; only the device
// list adds what tells them apart.
TEST(MainWindowTest, TheDeviceListTellsTheRv84FamilyApart) {
    MainWindowFixture f(
        {make<TClassDeviceTVR>(), make<TClassDeviceTVR_1>(), make<TClassDeviceTVR_2>()});
    QStringList listed;
    QTimer::singleShot(0, [&listed] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* entry : menu->actions())
            listed << entry->text();
        menu->actions().last()->trigger();
        menu->close();
    });
    f.click("Device Select Popup");
    QTest::qWait(0);
    EXPECT_EQ(listed, (QStringList{"RV84", "RV84-1", "RV84-2"}));
    EXPECT_EQ(f.window().Devices()->CurrentDevice, 2);
    EXPECT_EQ(f.caption("Device Select Popup"), "RV84");
}

// The version line reads a device's firmware in the form its firmware files and the update
// texts use, so one version never reads two ways.
TEST(MainWindowTest, TheVersionLineReadsThePluggedFirmwareAsItsFilesDo) {
    MainWindowFixture f({make<TClassDevice20XB3>()},
                        {.demo = false, .plugged = {"RV31"}}); // the emulator is at 0x0210
    TClassDevice& mouse = *f.window().Devices()->currentDevice();
    ASSERT_TRUE(QTest::qWaitFor([&mouse] { return mouse.IsPresent(); }));
    int fileVersion = -1;
    ASSERT_TRUE(mouse.ParseFirmwareFileName(
        QStringLiteral("Velqo-20XB3-LT3317C-ABCDEF-V2.10-0210-5A3C.hex"), &fileVersion, nullptr));
    ASSERT_EQ(fileVersion, mouse.FirmwareVersion);
    EXPECT_TRUE(f.caption("SW/FW Version").startsWith("SW: "));
    EXPECT_TRUE(f.caption("SW/FW Version").endsWith("   FW: 2.10"));
    EXPECT_EQ(f.caption("HW Version"), "FW: 2.10");
}

TEST(MainWindowTest, TheVersionLineNamesTheDemoAndTheVirtualDevice) {
    MainWindowFixture f({make<TClassDevice20XB3>()});
    EXPECT_TRUE(f.caption("SW/FW Version").startsWith("DEMO-SW: "));
    EXPECT_TRUE(f.caption("SW/FW Version").endsWith("FW: (Virtual Device)"));
    EXPECT_EQ(f.caption("HW Version"), "FW: (Virtual Device)");
}

// A device's pages are built when it is first shown, and pages hold their pictures only
// while on screen: those of a device no longer shown, and all of a hidden window, hold
// none.
TEST(MainWindowTest, PagesAreBuiltWhenFirstShownAndHoldPicturesOnlyOnScreen) {
    MainWindowFixture f({make<TClassDeviceTVR>(), make<TClassDevice20XB3>()});
    DeviceManager& devices = *f.window().Devices();
    TClassDevice& mouse = *devices.device(1);
    ASSERT_EQ(devices.CurrentDevice, 0);
    EXPECT_FALSE(mouse.Pages[0]);

    const auto holders = [&f] {
        int holding = 0;
        for (const TSkin* page : f.window().findChildren<TSkin*>())
            holding += page->HoldsPictures() ? 1 : 0;
        return holding;
    };
    devices.SelectDevice(1, false, true);
    ASSERT_TRUE(mouse.Pages[0]);
    QTest::qWait(20);
    EXPECT_TRUE(mouse.Pages[0]->HoldsPictures());
    EXPECT_FALSE(mouse.Pages[1]->HoldsPictures());
    const QImage shown = mouse.Pages[0]->Composite().copy();

    devices.SelectDevice(0, false, true);
    QTest::qWait(20);
    EXPECT_FALSE(mouse.Pages[0]->isVisible());
    EXPECT_FALSE(mouse.Pages[0]->HoldsPictures());

    f.window().hide();
    QTest::qWait(20);
    EXPECT_EQ(holders(), 0);
    // Only the small scroll arrows every page keeps for its sliders stay decoded.
    EXPECT_LT(SkinImageCache::bytes(), 64 * 1024);

    f.window().showWindow();
    devices.SelectDevice(1, false, true);
    QTest::qWait(20);
    EXPECT_GT(holders(), 0);
    EXPECT_EQ(mouse.Pages[0]->Composite(), shown);
}

// On the light-sync page "Apply" commits and keeps the window; "Ok" commits and closes it.
TEST(MainWindowTest, ApplyKeepsTheWindowOkClosesItBothCommitLightSync) {
    MainWindowFixture f({make<TClassDevice20XB3>()});
    const QString saved = qEnvironmentVariable("KOVRANT_CONFIG_DIR") + "lightSyncData.bin";
    f.click("Page5");
    ASSERT_TRUE(QFile::remove(saved)); // start-up wrote the defaults
    f.window().showWindow();
    ASSERT_TRUE(f.window().isWindowVisible());
    f.click("Apply");
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(f.window().isWindowVisible());
    QFile::remove(saved);
    f.click("Ok");
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(f.window().isWindowVisible());
}

// The language and profile menus open with the current choice checked, and only that one;
// choosing another entry moves the mark.
TEST(MainWindowTest, LanguageAndProfileMenusCheckTheCurrentChoice) {
    MainWindowFixture f({make<TClassDevice20XB3>()});
    const auto open = [&](const char* element) {
        f.click(element);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    const auto checked = [](const QMenu* menu) {
        QList<qsizetype> rows;
        for (qsizetype i = 0; i < menu->actions().size(); ++i)
            if (menu->actions()[i]->isChecked())
                rows << i;
        return rows;
    };
    const auto choose = [](QMenu* menu, qsizetype row) {
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions()[row]).center());
    };
    const auto current = [&] {
        const auto offered = LanguageManager::offeredLanguages();
        const auto at =
            std::find(offered.begin(), offered.end(), f.window().Language().activeLanguage());
        return qsizetype(at - offered.begin());
    };

    QMenu* languages = open("Language");
    ASSERT_TRUE(languages);
    const qsizetype first = current();
    EXPECT_EQ(checked(languages), QList<qsizetype>{first});
    const qsizetype other = first == 0 ? 1 : 0;
    choose(languages, other);
    ASSERT_EQ(current(), other);
    languages = open("Language");
    EXPECT_EQ(checked(languages), QList<qsizetype>{other});
    languages->close();

    const TClassDevice& device = *f.window().Devices()->currentDevice();
    QMenu* profiles = open("Profile Select");
    ASSERT_TRUE(profiles);
    EXPECT_EQ(checked(profiles), QList<qsizetype>{device.ShownProfile});
    choose(profiles, 2);
    ASSERT_EQ(device.ShownProfile, 2);
    profiles = open("Profile Select");
    EXPECT_EQ(checked(profiles), QList<qsizetype>{2});
    profiles->close();
}

// The RV31's button page has its own reset of the mouse; the main one, which also resets
// light sync, is hidden there only, so a page never shows two.
TEST(MainWindowTest, TheMainResetHidesWhileThePageShowsItsOwn) {
    MainWindowFixture f({make<TClassDevice20XB3>()});
    ASSERT_TRUE(f.window().constructed());
    EXPECT_FALSE(f.visible("RESET DEFAULT")) << "the window opens on the button page";
    const std::pair<const char*, bool> pages[] = {
        {"Page2", false}, {"Page3", true}, {"Page5", true}, {"Page4", true}, {"Page2", false}};
    for (const auto& [tab, mainReset] : pages) {
        SCOPED_TRACE(tab);
        f.click(tab);
        EXPECT_EQ(f.visible("RESET DEFAULT"), mainReset);
        EXPECT_EQ(f.visible("RESET DEFAULT String"), mainReset);
    }
}

// The reset asks first; only the affirmative answer resets the shown profile.
TEST(MainWindowTest, ResetDefaultAsksBeforeResetting) {
    MainWindowFixture f({make<FourPageMouse>()});
    auto& mouse = static_cast<FourPageMouse&>(*f.window().Devices()->currentDevice());
    for (const auto& [answer, resets] :
         {std::pair{"BUTTON_CANCEL", 0}, std::pair{"BUTTON_OK", 1}}) {
        SCOPED_TRACE(answer);
        MainWindowFixture::Answered box;
        MainWindowFixture::answerNextBox(answer, &box);
        f.click("RESET DEFAULT");
        EXPECT_EQ(box.title, "Reset To Factory Default Settings");
        EXPECT_EQ(mouse.resets, resets);
    }
}

// What the shell asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST(MainWindowTest, HelpAndTheLogoOpenTheUserGuide) {
    MainWindowFixture f({make<FourPageMouse>()});
    OpenedUrls opened;
    f.click("Help");
    f.click("Web1");
    ASSERT_EQ(opened.urls.size(), 2);
    for (const QUrl& url : opened.urls) {
        ASSERT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.toLocalFile(), UserGuide::Path());
        QFile guide(url.toLocalFile());
        ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
        EXPECT_TRUE(guide.readAll().contains("<title>Kovrant user guide</title>"));
    }
    // The program of the build tree finds it beside itself as well.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(KOVRANT_PROGRAM_GUIDE)));
}

// Without the guide, Help says so instead of doing nothing.
TEST(MainWindowTest, HelpSaysWhenTheGuideIsMissing) {
    MainWindowFixture f({make<FourPageMouse>()});
    OpenedUrls opened;
    const QString guide = UserGuide::Path();
    const QString away = guide + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(guide, away));
    MainWindowFixture::Answered box;
    MainWindowFixture::answerNextBox(QStringLiteral("BUTTON_OK"), &box);
    f.click("Help");
    QFile::rename(away, guide);
    EXPECT_EQ(box.message, "The user guide is not installed.");
    EXPECT_TRUE(opened.urls.isEmpty());
}

} // namespace
} // namespace kovrant

#include "MainWindowTest.moc"
