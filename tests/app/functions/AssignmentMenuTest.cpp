/*
 * Tests AssignmentMenu, a QMenu built from MenuTree with captions from a language manager. The
 * tests cover how it hides entries per device, where it opens beside a skin button, how it checks
 * a button's current function, how it stores a chosen entry, and how it captions a button's
 * record. The fixture gives the menu a callback that returns current, so a test picks the device
 * the menu assigns to by setting that pointer, or null for none. walk flattens the menu depth
 * first so its actions line up one to one with MenuTree's nodes.
 */
#include "app/functions/AssignmentMenu.h"

#include "FunctionsTestSupport.h"
#include "app/functions/FunctionAssignment.h"
#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "devices/keyboard/rv84/TClassDeviceTVR.h"
#include "devices/monitor/zaro/TClassDeviceQIR4H2091.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "devices/mouse/rv53/TClassDeviceWQ4.h"
#include "devices/mouse/rv97/TClassDeviceUJ8.h"
#include "macro/FunctionCatalogue.h"
#include "tests/skin/SkinPageFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace kovrant::functions {
namespace {

using macro::AssignmentRecord;
using macro::FunctionRecord;
using test::FakeDevice;

class AssignmentMenuTest : public ::testing::Test {
protected:
    // The menu is built after language and current, as declared. The lambda reads current each
    // time it is called, not once at construction.
    AssignmentMenuTest()
        : language(test::englishLanguage(settingsDir))
        , menu(*language, [this] { return current; }) {}

    // Returns the node names whose actions are hidden, so a case compares one set instead of
    // checking each entry.
    std::set<std::string> hiddenEntries() const {
        std::set<std::string> hidden;
        for (const MenuNode& node : MenuTree())
            if (!menu.Action(node.entry)->isVisible())
                hidden.insert(node.name);
        return hidden;
    }

    // The menu's actions depth first, as the user sees them.
    static void walk(const QMenu* menu, std::vector<QAction*>& out) {
        for (QAction* action : menu->actions()) {
            out.push_back(action);
            if (action->menu())
                walk(action->menu(), out);
        }
    }

    QTemporaryDir settingsDir;
    std::unique_ptr<LanguageManager> language;
    test::IdleDeviceHost host;
    TClassDevice* current = nullptr;
    AssignmentMenu menu;
};

TEST_F(AssignmentMenuTest, QMenuFollowsTheTreeWithLanguageCaptionsAndTags) {
    std::vector<QAction*> actions;
    walk(menu.Menu(), actions);
    const auto tree = MenuTree();
    // Equal sizes show that every node has exactly one action, with none missing or extra.
    ASSERT_EQ(actions.size(), tree.size());
    for (size_t i = 0; i < tree.size(); ++i) {
        SCOPED_TRACE(tree[i].name);
        EXPECT_EQ(actions[i]->objectName(), tree[i].name);
        EXPECT_EQ(actions[i]->text(), language->Text(tree[i].captionRow));
        EXPECT_EQ(actions[i]->menu() != nullptr, tree[i].isSubmenu());
        if (!tree[i].isSubmenu()) {
            // Leaf actions carry their catalogue index as data; submenu actions are not checked
            // for it.
            EXPECT_EQ(actions[i]->data().toInt(), tree[i].catalogueIndex);
        }
    }
    EXPECT_EQ(menu.Action(MenuEntry::VolInc)->text(), "Volume +");
    // The trailing space is part of that language row's caption.
    EXPECT_EQ(menu.Action(MenuEntry::MacroGroupSwitch)->text(), "Mode Switch ");

    // Captions follow a change of language.
    const QString before = menu.Action(MenuEntry::Copy)->text();
    // Switching to language 3 must recaption both leaf actions and submenu titles. The check at
    // the end guards that row 36 really differs there, or this part would prove nothing.
    language->SelectLanguage(3);
    EXPECT_EQ(menu.Action(MenuEntry::Copy)->text(), language->Text(36));
    EXPECT_EQ(menu.Action(MenuEntry::Dpi)->menu()->title(), language->Text(9));
    EXPECT_NE(language->Text(36), before) << "pick a language that translates row 36";
}

TEST_F(AssignmentMenuTest, VisibilityAndDisablingCaptionPerDevice) {
    struct Case {
        const char* model;
        std::function<std::unique_ptr<TClassDevice>(DeviceHost&)> make;
        std::set<std::string> hidden;
        const char* disablingCaption;
    };
    // The set hidden on most models. The RV53 hides only LightEffect, and the RV31 hides
    // LightEffect and MacroGroupSwitch.
    const std::set<std::string> noDpi = {"Dpi", "DpiShift", "SmartKey", "LightEffect",
                                         "MacroGroupSwitch"};
    const Case cases[] = {
        {"RV62", [](DeviceHost& h) { return std::make_unique<TClassDevice20QPL>(h); }, noDpi,
         "Preset Button"},
        {"RV53",
         [](DeviceHost& h) { return std::make_unique<TClassDeviceWQ4>(h); },
         {"LightEffect"},
         "Button Off"},
        {"RV31",
         [](DeviceHost& h) { return std::make_unique<TClassDevice20XB3>(h); },
         {"LightEffect", "MacroGroupSwitch"},
         "Button Off"},
        {"RV97", [](DeviceHost& h) { return std::make_unique<TClassDeviceUJ8>(h); }, noDpi,
         "Button Off"},
        {"RV84", [](DeviceHost& h) { return std::make_unique<TClassDeviceTVR>(h); }, noDpi,
         "Preset Button"},
        {"Zaro", [](DeviceHost& h) { return std::make_unique<TClassDeviceQIR4H2091>(h); }, noDpi,
         "Button Off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const auto device = c.make(host);
        // Prepare is run again for each model on the same menu, so each case also checks that
        // entries hidden for the previous model come back.
        menu.Prepare(device.get());
        EXPECT_EQ(hiddenEntries(), c.hidden);
        EXPECT_EQ(menu.Action(MenuEntry::KeyDisabled)->text(), c.disablingCaption);
    }

    // The entries that depend on the device come back for one that has them all.
    struct AllFeatures : FakeDevice {
        using FakeDevice::FakeDevice;
        bool HasSmartKey() override { return true; }
        bool HasLightEffectKeys() override { return true; }
        bool HasMacroGroups() override { return true; }
        bool HasDpiShift() override { return true; }
    } all(host);
    menu.Prepare(&all);
    EXPECT_EQ(hiddenEntries(), std::set<std::string>{});
    all.kind = TClassDevice::Keyboard;
    menu.Prepare(&all);
    EXPECT_EQ(hiddenEntries(), std::set<std::string>{"Dpi"});
}

TEST_F(AssignmentMenuTest, ChoosingAnEntryOnTheOpenMenuStoresItsRecord) {
    FakeDevice device(host);
    // With presetButton set, the disabling entry reads "Preset Button" instead of "Button Off".
    device.presetButton = true;
    current = &device;
    AssignmentRecord start;
    start.function() = CatalogueEntry(Entry::LeftClick);
    device.setRecord(2, start);

    // The page opens the menu from its click callback, as device pages do.
    std::vector<MenuEntry> chosen;
    test::SkinPageFixture skin;
    skin.onClick = [&](TSkin& page, TSkinButton* button) {
        ASSERT_TRUE(button);
        menu.ShowAssignmentMenu(
            page, *button,
            [&](MenuEntry entry, const FunctionRecord& record) {
                chosen.push_back(entry);
                EXPECT_TRUE(menu.AssignFunction(entry, 2, record));
            },
            false);
    };
    // The element is named Btn3 at left 40, top 30, width 120 and height 20, so the click at (60,
    // 40) lands inside it.
    skin.writeDefinition("page.ini", "a=Btn3,40,30,120,20\n");
    TSkin* page = skin.open("page.ini");
    ASSERT_TRUE(page);
    const TSkinButton* element = page->FindButton("Btn3");
    ASSERT_TRUE(element);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(60, 40));

    QMenu* popup = menu.Menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    // Below the element, the menu opens at left plus one and top plus height, so (40 + 1, 30 + 20)
    // = (41, 50).
    EXPECT_EQ(popup->pos(), page->mapToGlobal(QPoint(41, 50)));
    EXPECT_GE(popup->width(), 120 - AssignmentMenu::WidthAllowance);
    EXPECT_EQ(popup->actionGeometry(menu.Action(MenuEntry::MouseBtnLeft)).height(),
              AssignmentMenu::ItemHeight);
    // Prepared for the current device before opening.
    EXPECT_EQ(menu.Action(MenuEntry::KeyDisabled)->text(), "Preset Button");

    QMenu* multimedia = menu.Action(MenuEntry::MultiMedia)->menu();
    QAction* volume = nullptr;
    for (QAction* action : multimedia->actions())
        if (action->objectName() == "VolInc")
            volume = action;
    ASSERT_TRUE(volume);
    // Triggering the action directly stands in for a mouse pick. The callback then stores
    // catalogue entry 21 into button 2 through the current device.
    volume->trigger();
    popup->hide();

    EXPECT_EQ(chosen, std::vector<MenuEntry>{MenuEntry::VolInc});
    EXPECT_EQ(device.record(2).function(), CatalogueEntry(21));

    // To the right: at the right edge plus one, level with the top.
    menu.ShowAssignmentMenu(*page, *element, {}, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_EQ(popup->pos(), page->mapToGlobal(QPoint(161, 30)));
    popup->hide();

    // With no current device nothing is assigned.
    current = nullptr;
    // Without a current device, AssignFunction has nothing to store into and returns false.
    EXPECT_FALSE(menu.AssignFunction(MenuEntry::VolDec, 2, CatalogueEntry(22)));
}

// The menu opens with the button's current function checked, and the submenus leading to
// it; every other entry is left without a check box, so reopening for another button
// moves the mark.
TEST_F(AssignmentMenuTest, OpensWithTheButtonsCurrentFunctionChecked) {
    FakeDevice device(host);
    current = &device;
    test::SkinPageFixture skin;
    skin.writeDefinition("page.ini", "a=Btn3,40,30,120,20\n");
    TSkin* page = skin.open("page.ini");
    ASSERT_TRUE(page);
    struct Case {
        int catalogueIndex; // -1: the device hands back no whole record
        std::vector<std::string> checked;
    };
    // A record on a submenu's leaf also checks the submenu. ShortcutTemplate checks HotKey, and
    // the case with no whole record checks nothing.
    const Case cases[] = {
        {21, {"MultiMedia", "VolInc"}},
        {Entry::LeftClick, {"MouseBtnLeft"}},
        {Entry::ShortcutTemplate, {"HotKey"}},
        {Entry::AssignLaunch, {"AssignLaunch"}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalogueIndex);
        // Ten bytes are too few for a whole record, so the record left on button 2 by the previous
        // case is not read.
        device.recordBytes = c.catalogueIndex < 0 ? 10 : AssignmentRecord::Size;
        if (c.catalogueIndex >= 0) {
            AssignmentRecord record;
            record.function() = CatalogueEntry(c.catalogueIndex);
            device.setRecord(2, record);
        }
        menu.ShowAssignmentMenu(*page, *page->FindButton("Btn3"), {}, false,
                                AssignedEntry(device, 2));
        std::vector<QAction*> actions;
        walk(menu.Menu(), actions);
        std::vector<std::string> checked;
        for (const QAction* action : actions) {
            // Only checked actions may be checkable. This makes reopening for another button clear
            // the old mark instead of leaving an unchecked box.
            EXPECT_EQ(action->isCheckable(), action->isChecked())
                << action->objectName().toStdString();
            if (action->isChecked())
                checked.push_back(action->objectName().toStdString());
        }
        EXPECT_EQ(checked, c.checked);
        menu.Menu()->hide();
    }
}

TEST_F(AssignmentMenuTest, CaptionOfEveryLeafsRecord) {
    FakeDevice device(host);
    test::ScriptedDialogs dialogs;
    menu.SetDialogs(&dialogs);
    for (const MenuNode& node : MenuTree()) {
        if (node.isSubmenu())
            continue;
        SCOPED_TRACE(node.name);
        AssignmentRecord record;
        record.function() = CatalogueEntry(node.catalogueIndex);
        device.setRecord(0, record);
        // Starts at -2, so a row left unset would fail the check.
        int row = -2;
        const QString caption = menu.AssignmentCaption(device, 0, &row);
        // The row handed back is the function's text index, for every leaf in the tree.
        EXPECT_EQ(row, record.function().textIndex());
        // The dialog-made templates (and the macro) show the editor's text, which the
        // scripted dialogs leave empty here; the rest show their name.
        EXPECT_EQ(caption, language->Text(row));
    }
}

TEST_F(AssignmentMenuTest, CaptionsOfEditedLaunchedAndMissingRecords) {
    FakeDevice device(host);
    test::ScriptedDialogs dialogs;
    menu.SetDialogs(&dialogs);
    int row = 0;

    // A missing button or a short record gives an empty caption and sets the row to -1.
    EXPECT_EQ(menu.AssignmentCaption(device, -1, &row), QString());
    EXPECT_EQ(row, -1);
    device.recordBytes = 10;
    EXPECT_EQ(menu.AssignmentCaption(device, 0, &row), QString());
    EXPECT_EQ(row, -1);
    device.recordBytes = AssignmentRecord::Size;

    // Dialog-made functions show the editor's text; a macro without one shows its name.
    AssignmentRecord shortcut;
    shortcut.function() = CatalogueEntry(Entry::ShortcutTemplate);
    device.setRecord(0, shortcut);
    // The editor's text wins for a shortcut template. Its row is still 19, its catalogue text.
    dialogs.text = u"Ctrl + C";
    EXPECT_EQ(menu.AssignmentCaption(device, 0, &row), "Ctrl + C");
    EXPECT_EQ(row, 19);
    AssignmentRecord macro = AssignmentRecord::newMacro();
    macro.setName(u"Rocket");
    macro.function().setRepeatAlways(true);
    device.setRecord(0, macro);
    // With the editor text cleared, the macro falls back to its own name. A null row pointer is
    // accepted.
    dialogs.text.clear();
    EXPECT_EQ(menu.AssignmentCaption(device, 0, nullptr), "Rocket");

    // A launch shows the program's file name, or the entry's caption without one.
    AssignmentRecord launch;
    launch.function() = CatalogueEntry(Entry::AssignLaunch);
    device.setRecord(1, launch);
    // Without a stored path, a launch shows its catalogue caption from row 76.
    EXPECT_EQ(menu.AssignmentCaption(device, 1, &row), "Assign a Launch");
    EXPECT_EQ(row, 76);
    // Both backslash and slash separators are understood, and only the part after the last one is
    // shown.
    device.setLaunchPath(1, u"C:\\Games\\Quest\\quest.exe");
    EXPECT_EQ(menu.AssignmentCaption(device, 1, nullptr), "quest.exe");
    device.setLaunchPath(1, u"/usr/bin/steam");
    EXPECT_EQ(menu.AssignmentCaption(device, 1, nullptr), "steam");
    // A path that fills its field without an end is read to the field's end only.
    device.launchPaths[1].fill(0x41);
    EXPECT_EQ(menu.AssignmentCaption(device, 1, nullptr).size(),
              qsizetype(FakeDevice::LaunchPathBytes / 2));
}

} // namespace
} // namespace kovrant::functions
