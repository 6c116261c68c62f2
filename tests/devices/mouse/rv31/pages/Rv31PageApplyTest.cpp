// The RV31 page in the program: functions chosen on button labels through the shell's
// function menu reach the emulated mouse on Apply.

#include "app/ShellAssignmentDialogs.h"
#include "app/ShellPageHost.h"
#include "app/dialogs/TFormEdit.h"
#include "app/functions/AssignmentMenu.h"
#include "app/functions/FunctionAssignment.h"
#include "app/language/LanguageManager.h"
#include "controls/TCenterEdit.h"
#include "devices/mouse/rv31/TClassDevice20XB3Pages.h"
#include "macro/FunctionCatalogue.h"
#include "platform/settings/FakeSystemSettings.h"
#include "skin/TSkin.h"
#include "tests/devices/PagesHost.h"
#include "tests/devices/mouse/rv31/Rv31Rig.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

using test::findAction;
using test::PagesHost;

// The RV31 object in the shell, its pages built, with the emulated mouse plugged in.
class Rv31PageApply : public ::testing::Test {
protected:
    Rv31PageApply()
        : language(settingsDir.filePath("Config_Main.ini"), QStringLiteral("en_US.UTF-8")) {}

    void SetUp() override {
        // The colour editor keeps the user's favourite colours in the configuration folder.
        qputenv("KOVRANT_CONFIG_DIR", settingsDir.path().toLocal8Bit() + '/');
        language.restoreLanguage();
        owner.resize(1000, 500);
        menu.SetDialogs(&dialogs);
        host.page = &shellPages;

        device = std::make_unique<TClassDevice20XB3>(host);
        host.addObject(*device);
        ASSERT_TRUE(device->BuildPages(KOVRANT_GENERATED_SKINS, &owner, 0, 0));
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

        auto emulator = std::make_unique<sim::Rv31Emulator>();
        mouse = emulator.get();
        mouse->setDpiTable({200, 400, 800, 1100, 1600, 2400, 3200, 4000, 5000});
        const size_t before = host.checkResults().size();
        host.backend().addDevice(std::move(emulator));
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.checkResults().size() > before; }, 10000));
        ASSERT_TRUE(device->DataLoaded);
    }
    void TearDown() override { device.reset(); }

    static uint32_t logoColour(sim::Rv31Emulator::Settings settings) {
        return rv31::SettingsBlock(settings).logoColour();
    }
    static void click(TSkin& page, const QString& name) {
        const TSkinButton* element = page.FindButton(name);
        ASSERT_TRUE(element) << name.toStdString();
        QTest::mouseClick(&page, Qt::LeftButton, {}, element->imageRect().toQRect().center());
    }

    QTemporaryDir settingsDir;
    LanguageManager language;
    QWidget owner;
    PagesHost host;
    std::unique_ptr<TClassDevice20XB3> device;
    functions::AssignmentMenu menu{language, [this] { return device.get(); }};
    platform::FakeSystemSettings settings;
    const DialogHost dialogHost{&owner, language, KOVRANT_GENERATED_SKINS};
    QString pickerTitle;
    ShellAssignmentDialogs dialogs{dialogHost, [this](const QString& title, const QString&) {
                                       pickerTitle = title;
                                       return QStringLiteral("/usr/games/quest");
                                   }};
    ShellPageHost shellPages{dialogHost, menu, settings};
    sim::Rv31Emulator* mouse = nullptr;
};

TEST_F(Rv31PageApply, VolumeUpOnBtn5AndALaunchOnBtn6ReachTheShownProfile) {
    device->ShowPage(0);

    TSkin& buttons = *device->Pages[0];
    const auto choose = [&](const char* labelName, const char* entryName) {
        const TSkinButton* label = buttons.FindButton(QString::fromLatin1(labelName));
        EXPECT_TRUE(label);
        if (!label)
            return QString();
        QTest::mouseClick(&buttons, Qt::LeftButton, {}, label->imageRect().toQRect().center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu.Menu()));
        QAction* action = findAction(menu.Menu(), QString::fromLatin1(entryName));
        EXPECT_TRUE(action);
        if (action)
            action->trigger();
        menu.Menu()->hide();
        return label->caption();
    };
    EXPECT_EQ(choose("Btn5", "VolInc"), "Volume +");
    EXPECT_EQ(choose("Btn6", "AssignLaunch"), "quest");
    EXPECT_EQ(pickerTitle, "Please enter or select a program");
    // Nothing reaches the mouse before Apply.
    const auto entry = functions::CatalogueEntry(21).bytes();
    const auto unchanged = mouse->page(device->ShownProfile, 4);
    EXPECT_FALSE(std::equal(entry.begin(), entry.end(), unchanged.begin()));

    device->Apply(true);
    const sim::Rv31Emulator::Page page = mouse->page(device->ShownProfile, 4);
    EXPECT_TRUE(std::equal(entry.begin(), entry.end(), page.begin()));
    uint16_t sum = rv31::ChecksumSeed;
    for (size_t i = 0; i < entry.size(); ++i)
        sum = uint16_t(sum + entry[i]);
    EXPECT_EQ(page[254] | page[255] << 8, sum);
    const auto launch = functions::CatalogueEntry(functions::Entry::AssignLaunch).bytes();
    const sim::Rv31Emulator::Page launchPage = mouse->page(device->ShownProfile, 5);
    EXPECT_TRUE(std::equal(launch.begin(), launch.end(), launchPage.begin()));
    device->LoadProfiles(); // the path is the program's own, saved with the profile
    EXPECT_EQ(functions::LaunchPath(device->GetLaunchPath(5, nullptr)), "/usr/games/quest");

    // The mouse's own buttons show on the page: report rate and DPI level, with the
    // levels' values from the table the mouse sent at connect.
    TClassDevice20XB3Pages& pages = *device->PageObject();
    TSkin& polling = *pages.SubPage(TClassDevice20XB3Pages::PollingSubPage);
    TSkin& dpi = *pages.SubPage(TClassDevice20XB3Pages::DpiSubPage);
    device->ShownRecord().settings().level(2).setCode(3);
    sim::Rv31Emulator::Status status = mouse->currentStatus();
    status.reportRate = rv31::Rate125Hz;
    status.dpiLevel = 2;
    mouse->sendStatus(status);
    ASSERT_TRUE(QTest::qWaitFor([&] { return polling.IsChecked(QStringLiteral("125 Hz")); }, 2000));
    EXPECT_TRUE(dpi.IsChecked(QStringLiteral("DPI Mode3")));
    EXPECT_EQ(pages.DpiEdit(2)->text(), "1100");
}

// A palette entry picked on the colour editor's grid is what the mouse previews, what the
// profile keeps after Ok, and what Apply writes into the mouse.
TEST_F(Rv31PageApply, AGridColourReachesThePreviewTheProfileAndTheMouse) {
    device->ShowPage(2);
    TSkin& lighting = *device->Pages[2];
    auto* editor = owner.findChild<TFormEdit*>();
    ASSERT_TRUE(editor);
    const uint32_t picked = TFormEdit::DefaultPalette()[10];
    ASSERT_NE(device->ShownRecord().settings().logoColour(), picked);
    uint32_t previewed = 0;
    QString shownRed;
    QObject::connect(editor, &TFormEdit::shown, editor, [&] {
        click(*editor->Page(), QStringLiteral("standard color"));
        click(*editor->Page(), QStringLiteral("[1][2]"));
        previewed = logoColour(mouse->liveSettings());
        shownRed = editor->ColourEdit(TFormEdit::Red)->text();
        click(*editor->Page(), QStringLiteral("BUTTON_OK"));
    });
    click(lighting, QStringLiteral("Led Logo Color"));
    EXPECT_EQ(previewed, picked);
    EXPECT_EQ(shownRed, QString::number(picked & 0xFF));
    EXPECT_EQ(device->ShownRecord().settings().logoColour(), picked);
    EXPECT_EQ(logoColour(mouse->liveSettings()), picked);

    device->Apply(true);
    EXPECT_EQ(logoColour(mouse->settings(device->ShownProfile)), picked);
}

// The DPI fields and trackbars run the device's own rules, with the table the mouse sent
// at connect; a refresh shows the record and never writes into it.
TEST_F(Rv31PageApply, TypedDpiRunsTheDevicesRulesAndRefreshesOnlyRead) {
    ASSERT_NE(device->ReceivedDpiTable(), nullptr);
    device->ShowPage(1);
    TClassDevice20XB3Pages& pages = *device->PageObject();
    TSkin& dpi = *pages.SubPage(TClassDevice20XB3Pages::DpiSubPage);
    TCenterEdit* edit = pages.DpiEdit(0);
    ASSERT_TRUE(edit && edit->isVisible());
    const auto bar = [&] { return dpi.FindButton(QStringLiteral("DPI Level TrackBar1")); };
    const auto type = [&](const char* text) {
        edit->clear();
        QTest::keyClicks(edit, QLatin1String(text));
    };
    const auto level = [&] { return device->ShownRecord().settings().level(0); };

    struct Case {
        const char* typed;
        int exact;
        uint8_t code;
        int refreshedBar; // the code's value on the mouse's table
        const char* refreshedBox;
    };
    const Case cases[] = {
        {"1120", 1120, 3, 1100, "1120"},    // within 50 DPI of the mouse's 1100
        {"1250", 1250, 0x8D, 1300, "1250"}, // no entry near: a free value
        {"fast", 200, 0, 200, "200"},       // no number: the minimum, the table's first entry
        {"99999", 5000, 8, 5000, "5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        EXPECT_EQ(device->ShownRecord().exactDpi(0), c.exact);
        EXPECT_EQ(level().code(), c.code);
        device->RefreshControls();
        EXPECT_EQ(bar()->sliderValue(), c.refreshedBar);
        EXPECT_EQ(edit->text(), QLatin1String(c.refreshedBox));
    }

    // The trackbar sets the code from its position on the mouse's table; the typed value
    // of another code gives way in the box but stays in the record.
    type("1250");
    const QRect track = bar()->imageRect().toQRect();
    QTest::mouseClick(&dpi, Qt::LeftButton, {}, QPoint(track.left() + 1, track.center().y()));
    EXPECT_EQ(level().code(), 0);
    EXPECT_EQ(edit->text(), "200");
    EXPECT_EQ(device->ShownRecord().exactDpi(0), 1250);

    // Refreshing shows what the record holds, a report rate it does not know as 1000 Hz
    // and a typed value out of range as its code's, and changes no byte of it.
    device->ShownRecord().settings().setReportRate(0x10);
    device->ShownRecord().setExactDpi(1, 99999);
    const auto bytes = device->ShownRecord().bytes();
    const std::vector<uint8_t> before(bytes.begin(), bytes.end());
    device->RefreshControls();
    device->ShowProfile(device->ShownProfile);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), device->ShownRecord().bytes().begin()));
    EXPECT_TRUE(pages.SubPage(TClassDevice20XB3Pages::PollingSubPage)
                    ->IsChecked(QStringLiteral("1000 Hz")));
    EXPECT_EQ(pages.DpiEdit(1)->text(), "1600");
    device->ShownRecord().settings().setReportRate(rv31::Rate1000Hz);

    // What the page stored is what Apply writes into the mouse.
    type("1120");
    device->Apply(true);
    sim::Rv31Emulator::Settings written = mouse->settings(device->ShownProfile);
    EXPECT_EQ(rv31::SettingsBlock(written).level(0).code(), 3);
}

} // namespace
} // namespace kovrant
