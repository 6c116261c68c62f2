#include "DeviceManager.h"
#include "MainWindowFixture.h"
#include "PlainRv31.h"
#include "TClassDevice20XB3.h"
#include "TClassDeviceModel.h"
#include "TClassDeviceQIR4H2091.h"
#include "TSkin.h"
#include "dialogs/TFormHint.h"
#include "language/LanguageManager.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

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

TEST(MainWindowTest, TheVersionLineNamesTheDemoAndTheVirtualDevice) {
    MainWindowFixture f({make<TClassDevice20XB3>()});
    EXPECT_TRUE(f.caption("SW/FW Version").startsWith("DEMO-SW: "));
    EXPECT_TRUE(f.caption("SW/FW Version").endsWith("FW: (Virtual Device)"));
    EXPECT_EQ(f.caption("HW Version"), "FW: (Virtual Device)");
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

// The reset asks first; only the affirmative answer resets the shown profile.
TEST(MainWindowTest, ResetDefaultAsksBeforeResetting) {
    MainWindowFixture f({make<FourPageMouse>()});
    auto& mouse = static_cast<FourPageMouse&>(*f.window().Devices()->currentDevice());
    for (const auto& [answer, resets] :
         {std::pair{"BUTTON_CANCEL", 0}, std::pair{"BUTTON_OK", 1}}) {
        SCOPED_TRACE(answer);
        QString title;
        QTimer::singleShot(0, [&, button = QString::fromLatin1(answer)] {
            auto* box = qobject_cast<TFormHint*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->Page()->FindButton("Caption Title")->caption();
            const SkinRect r = box->Page()->FindButton(button)->imageRect();
            QTest::mouseClick(box->Page(), Qt::LeftButton, {},
                              QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        });
        f.click("RESET DEFAULT");
        EXPECT_EQ(title, "Reset To Factory Default Settings");
        EXPECT_EQ(mouse.resets, resets);
    }
}

} // namespace
} // namespace kovrant
