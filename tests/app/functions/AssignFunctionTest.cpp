/*
 * Tests AssignFunction and AssignLaunch, which write a chosen catalogue function into one button's
 * assignment record on a fake device, either directly or after an editor opened through scripted
 * dialogs. The scripted dialogs record each call (skin file, kind, starting record, smart-key
 * value) and can edit the record, cancel, or supply a launch path. The fixture first fills every
 * button with a named "Left Click" record, and choose passes the catalogue record that the menu
 * node points to. StoreLaunchPath and LaunchPath are checked on their own against a ten-byte
 * field.
 */
#include "FunctionsTestSupport.h"
#include "app/functions/FunctionAssignment.h"
#include "macro/FunctionCatalogue.h"

#include <gtest/gtest.h>

namespace kovrant::functions {
namespace {

using macro::AssignmentRecord;
using macro::FunctionRecord;
using test::FakeDevice;
using test::ScriptedDialogs;

class AssignFunctionTest : public ::testing::Test {
protected:
    AssignFunctionTest() {
        // Every button starts as "Left Click" under a name, so that a test sees which
        // parts of the record an assignment replaced.
        AssignmentRecord start;
        start.setName(u"Kept");
        start.setRepeatCount(9);
        start.function() = CatalogueEntry(Entry::LeftClick);
        // Gives every button the same start, so a change on the wrong button shows against the
        // unchanged ones.
        for (int b = 0; b < FakeDevice::ButtonCount; ++b)
            device.setRecord(b, start);
    }

    // Button 1 unless given. The record passed is the catalogue entry at
    // MenuNodeOf(entry).catalogueIndex, as the menu itself hands it over.
    bool choose(MenuEntry entry, int button = 1) {
        return AssignFunction(device, dialogs, entry, button,
                              CatalogueEntry(MenuNodeOf(entry).catalogueIndex));
    }

    // Declared before device, because device is built from host.
    test::IdleDeviceHost host;
    FakeDevice device{host};
    ScriptedDialogs dialogs;
};

TEST_F(AssignFunctionTest, MenuChoiceStoresTheCatalogueRecordAndKeepsTheHeader) {
    const AssignmentRecord before = device.record(1);
    EXPECT_TRUE(choose(MenuEntry::VolInc));
    const AssignmentRecord after = device.record(1);
    // VolInc's node points to catalogue entry 21, whose function has type 5, text row 28 and a
    // single item, 0x10E9.
    EXPECT_EQ(after.function(), CatalogueEntry(21));
    EXPECT_EQ(after.function().type(), 5);
    EXPECT_EQ(after.function().textIndex(), 28);
    EXPECT_EQ(after.function().itemCount(), 1);
    EXPECT_EQ(after.function().item(0), 0x10E9);
    // Only the function part is replaced; the header with the name "Kept" and repeat count 9 stays
    // as it was.
    EXPECT_TRUE(std::ranges::equal(after.header(), before.header()));
    EXPECT_EQ(device.record(0), before); // other buttons untouched
    EXPECT_TRUE(dialogs.calls.empty());
}

// Four refusals: no button (-1), a launch chosen through AssignFunction, and, once the device
// answers one byte short of a whole record, both a plain entry and a dialog entry.
TEST_F(AssignFunctionTest, NothingChangesWithoutAWholeRecordOrForALaunch) {
    const auto before = device.buttons;
    EXPECT_FALSE(choose(MenuEntry::VolInc, -1));
    EXPECT_FALSE(choose(MenuEntry::AssignLaunch));
    device.recordBytes = AssignmentRecord::Size - 1; // a device answering short
    EXPECT_FALSE(choose(MenuEntry::VolInc));
    // Even HotKey, which normally opens an editor, opens nothing here, because the record read
    // fails first.
    EXPECT_FALSE(choose(MenuEntry::HotKey));
    EXPECT_EQ(device.buttons, before);
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(AssignFunctionTest, ALaunchStoresItsRecordOnlyOnceThePathChanged) {
    const auto before = device.buttons;
    // dialogs.launchPath is still unset here, so the scripted dialog cancels.
    EXPECT_FALSE(AssignLaunch(device, dialogs, 2)); // cancelled
    EXPECT_EQ(device.buttons, before);

    dialogs.launchPath = QStringLiteral("/usr/games/quest");
    EXPECT_TRUE(AssignLaunch(device, dialogs, 2));
    EXPECT_EQ(device.record(2).function(), CatalogueEntry(Entry::AssignLaunch));
    EXPECT_EQ(device.record(2).name(), u"Kept"); // the header stays
    EXPECT_EQ(LaunchPath(device.launchPaths[2]), "/usr/games/quest");
    // The dialog was asked for button 2 both times, whether it was cancelled or answered.
    EXPECT_EQ(dialogs.launchButtons, (std::vector<int>{2, 2}));
    EXPECT_FALSE(AssignLaunch(device, dialogs, -1)); // no button: no dialog
    EXPECT_EQ(dialogs.launchButtons.size(), 2u);
}

TEST(StoreLaunchPath, FillsTheFieldWithItsEndOrRefusesWhatDoesNotFit) {
    std::array<uint8_t, 10> field;
    field.fill(0xAA);
    EXPECT_FALSE(StoreLaunchPath(field, QString()));
    // The field holds UTF-16 code units, two bytes each, plus a two-byte end. "/abcd" needs (5 +
    // 1) × 2 = 12 bytes, which does not fit in 10, so it is refused and the field keeps its 0xAA
    // bytes.
    EXPECT_FALSE(StoreLaunchPath(field, QStringLiteral("/abcd"))); // 5 units and the end: 12 bytes
    EXPECT_EQ(field[0], 0xAA);
    // Four units and the end need exactly 10 bytes, so the field is filled completely. The é unit
    // 0x00E9 is stored low byte first.
    EXPECT_TRUE(StoreLaunchPath(field, QStringLiteral("/ab\u00e9")));
    EXPECT_EQ(field, (std::array<uint8_t, 10>{'/', 0, 'a', 0, 'b', 0, 0xE9, 0, 0, 0}));
    // A shorter path zeroes every byte after its end, so nothing of "/abé" is left behind.
    EXPECT_TRUE(StoreLaunchPath(field, QStringLiteral("/x")));
    EXPECT_EQ(field, (std::array<uint8_t, 10>{'/', 0, 'x', 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(LaunchPath(field), "/x");
}

TEST_F(AssignFunctionTest, DialogEntriesOpenTheirEditorOnAWorkingCopy) {
    struct Case {
        MenuEntry entry;
        const char* skinFile;
        int kind;
        bool wholeRecord;
    };
    // Each dialog entry maps to a skin file and a dialog kind. wholeRecord tells whether the
    // editor's starting record carries the button's stored header or a default one.
    const Case cases[] = {
        {MenuEntry::HotKey, "skin_shortcut.ini", 0, true},
        {MenuEntry::MouseBtnRepeat, "skin_fire_button.ini", 1, false},
        {MenuEntry::KeyboardRepeat, "skin_fire_click.ini", 2, false},
        {MenuEntry::MacroManagement, "skin_macro_manager.ini", 3, true},
        {MenuEntry::MacroSelect, "skin_select_macro.ini", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skinFile);
        ScriptedDialogs local;
        // The edit sets one byte, so the stored result must be the starting record plus that
        // single change.
        local.edit = [](AssignmentRecord& record) { record.function().setRepeatByte(42); };
        const AssignmentRecord stored = device.record(2);
        const FunctionRecord& chosen = CatalogueEntry(MenuNodeOf(c.entry).catalogueIndex);
        ASSERT_TRUE(AssignFunction(device, local, c.entry, 2, chosen));

        ASSERT_EQ(local.calls.size(), 1u);
        EXPECT_EQ(local.calls[0].skinFile, c.skinFile);
        EXPECT_EQ(local.calls[0].kind, c.kind);
        // The stored function is another one, so the editor starts from the chosen one.
        AssignmentRecord expectedStart;
        if (c.wholeRecord)
            expectedStart.copyHeaderFrom(stored);
        expectedStart.function() = chosen;
        EXPECT_EQ(local.calls[0].record, expectedStart);

        AssignmentRecord expectedAfter = expectedStart;
        expectedAfter.function().setRepeatByte(42);
        EXPECT_EQ(device.record(2), expectedAfter);
        // Restores button 2, so the next case starts from the same stored record.
        device.setRecord(2, stored);
    }
}

TEST_F(AssignFunctionTest, EditorKeepsTheStoredFunctionWhenItIsTheChosenOne) {
    // Button 0 holds a macro named Combo with two items, so the editor must receive it unchanged
    // rather than a fresh catalogue macro.
    AssignmentRecord macro = AssignmentRecord::newMacro();
    macro.setName(u"Combo");
    const std::vector<macro::ActionItem> items{0x04, 0x4004};
    macro.function().setItems(items);
    device.setRecord(0, macro);
    EXPECT_TRUE(choose(MenuEntry::MacroSelect, 0));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].record, macro);
}

TEST_F(AssignFunctionTest, CancelledOrUnfilledDialogsChangeNothing) {
    const auto before = device.buttons;
    // Both editors are called but answer Cancelled, and the rename they made to their working copy
    // must not reach the device.
    dialogs.answer = AssignmentDialogs::Cancelled;
    dialogs.edit = [](AssignmentRecord& record) { record.setName(u"Changed"); };
    EXPECT_FALSE(choose(MenuEntry::HotKey));
    EXPECT_FALSE(choose(MenuEntry::MacroManagement));
    EXPECT_EQ(dialogs.calls.size(), 2u);

    // A default AssignmentDialogs opens no editor, so every dialog entry fails, including SmartKey
    // once the device keeps a delay byte of 20.
    AssignmentDialogs notYetBuilt;
    device.smartKey = std::array<uint8_t, 2>{20, 0};
    for (MenuEntry entry :
         {MenuEntry::HotKey, MenuEntry::MouseBtnRepeat, MenuEntry::KeyboardRepeat,
          MenuEntry::MacroManagement, MenuEntry::MacroSelect, MenuEntry::SmartKey})
        EXPECT_FALSE(AssignFunction(device, notYetBuilt, entry, 1,
                                    CatalogueEntry(MenuNodeOf(entry).catalogueIndex)));
    EXPECT_EQ(device.buttons, before);
    EXPECT_EQ(device.smartKey->at(0), 20);
}

TEST_F(AssignFunctionTest, SmartKeyEditsTheDelayOnlyWhereTheDeviceKeepsOne) {
    // Without smart-key data the entry is an ordinary function.
    EXPECT_TRUE(choose(MenuEntry::SmartKey));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(device.record(1).function(), CatalogueEntry(65));

    device.smartKey = std::array<uint8_t, 2>{20, 0x77};
    dialogs.smartKeyAnswer = 35;
    // With data {20, 0x77}, dialog kind 6 receives 20. The answer 35 replaces only the first byte,
    // and the second byte, 0x77, stays.
    EXPECT_TRUE(choose(MenuEntry::SmartKey, 2));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, 6);
    EXPECT_EQ(dialogs.calls[0].smartKeyValue, 20);
    EXPECT_EQ(dialogs.calls[0].record.name(), u""); // function record only
    EXPECT_EQ(device.record(2).function(), CatalogueEntry(65));
    EXPECT_EQ((*device.smartKey), (std::array<uint8_t, 2>{35, 0x77}));

    // A cancelled smart-key dialog leaves the delay at 35 even though it holds the answer 99.
    dialogs.answer = AssignmentDialogs::Cancelled;
    dialogs.smartKeyAnswer = 99;
    EXPECT_FALSE(choose(MenuEntry::SmartKey, 3));
    EXPECT_EQ(device.smartKey->at(0), 35);
}

TEST_F(AssignFunctionTest, MacroManagerWithoutAButtonManagesTheLibraryOnly) {
    const auto before = device.buttons;
    // With no button, MacroManagement still opens kind 4 starting from catalogue entry 0, but
    // stores nothing and returns false.
    EXPECT_FALSE(choose(MenuEntry::MacroManagement, -1));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, 4);
    EXPECT_EQ(dialogs.calls[0].record.function(), CatalogueEntry(0));
    EXPECT_EQ(device.buttons, before);
    // The other dialogs need a button to store into and stay closed.
    EXPECT_FALSE(choose(MenuEntry::HotKey, -1));
    EXPECT_EQ(dialogs.calls.size(), 1u);
}

} // namespace
} // namespace kovrant::functions
