// The RV31 page in the program: a function chosen on a button label through the shell's
// function menu reaches the emulated mouse on Apply.

#include "AssignmentMenu.h"
#include "FakeSystemSettings.h"
#include "FunctionCatalogue.h"
#include "Rv31Rig.h"
#include "ShellPageHost.h"
#include "TCenterEdit.h"
#include "TClassDevice20XB3Pages.h"
#include "TSkin.h"
#include "hid/simulated/SimulatedHidBackend.h"
#include "language/LanguageManager.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

class PagesHost : public test::Rv31Host {
public:
    PagesHost()
        : Rv31Host(std::make_unique<platform::SimulatedHidBackend>()) {}
    DevicePageHost* pageHost() override { return page; }
    DevicePageHost* page = nullptr;
};

QAction* findAction(const QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            return action;
        if (action->menu())
            if (QAction* found = findAction(action->menu(), name))
                return found;
    }
    return nullptr;
}

TEST(Rv31PageApply, VolumeUpOnBtn5ReachesPage4OfTheShownProfile) {
    QTemporaryDir settingsDir;
    LanguageManager language(settingsDir.filePath("Config_Main.ini"),
                             QStringLiteral("en_US.UTF-8"));
    language.restoreLanguage();
    QWidget owner;
    owner.resize(1000, 500);
    PagesHost host;
    std::unique_ptr<TClassDevice20XB3> device;
    functions::AssignmentMenu menu(language, [&] { return device.get(); });
    platform::FakeSystemSettings settings;
    ShellPageHost shellPages(DialogHost{&owner, language, KOVRANT_GENERATED_SKINS}, menu, settings);
    host.page = &shellPages;

    device = std::make_unique<TClassDevice20XB3>(host);
    host.addObject(*device);
    ASSERT_TRUE(device->BuildPages(KOVRANT_GENERATED_SKINS, &owner, 0, 0));
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

    auto emulator = std::make_unique<sim::Rv31Emulator>();
    sim::Rv31Emulator* mouse = emulator.get();
    mouse->setDpiTable({200, 400, 800, 1100, 1600, 2400, 3200, 4000, 5000});
    const size_t before = host.checkResults().size();
    host.backend().addDevice(std::move(emulator));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.checkResults().size() > before; }, 10000));
    ASSERT_TRUE(device->DataLoaded);
    device->ShowPage(0);

    TSkin& buttons = *device->Pages[0];
    const TSkinButton* label = buttons.FindButton(QStringLiteral("Btn5"));
    ASSERT_TRUE(label);
    QTest::mouseClick(&buttons, Qt::LeftButton, {}, label->imageRect().toQRect().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.Menu()));
    QAction* volume = findAction(menu.Menu(), QStringLiteral("VolInc"));
    ASSERT_TRUE(volume);
    volume->trigger();
    menu.Menu()->hide();
    EXPECT_EQ(label->caption(), "Volume +");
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
    device.reset();
}

} // namespace
} // namespace kovrant
