/*
 * Tests the assignment menu and how function records are matched against the function catalogue.
 * MenuTree lists nodes in screen order, each with a parent, name, caption row and catalogue index.
 * FindMenuFunction maps a FunctionRecord to the catalogue entry with the same type, repeat byte
 * and counted items, whatever its name row. NormalizeFunctionRecord uses that match to fill an
 * empty name row, or to replace an unmatched unnamed record with ButtonOffRecord. makeRecord
 * builds the inputs field by field.
 */
#include "macro/AssignmentMenuTree.h"
#include "macro/FunctionCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovrant::functions {
namespace {

using macro::FunctionRecord;

// The result of setItems is not checked. An empty vector gives an item count of 0, which tests
// then raise by hand.
FunctionRecord makeRecord(uint8_t type, uint8_t nameRow, uint8_t repeat,
                          std::vector<uint16_t> items) {
    FunctionRecord record;
    record.setType(type);
    record.setTextIndex(nameRow);
    record.setRepeatByte(repeat);
    record.setItems(items);
    return record;
}

// MacroSelect and MacroManagement both carry catalogue index 0, so one catalogue entry can stand
// behind two menu nodes.
TEST(MenuTree, EntriesInScreenOrderWithCaptionRowsAndTags) {
    // "parent/name caption tag", transcribed from the menu's table; tag -1 = submenu.
    const std::vector<std::string> expected = {"/Macro 7 -1",
                                               "Macro/MacroSelect 55 0",
                                               "/MacroManagement 54 0",
                                               "/MultiMedia 8 -1",
                                               "MultiMedia/MediaCenter 22 15",
                                               "MultiMedia/PreviousTrack 23 16",
                                               "MultiMedia/NextTrack 24 17",
                                               "MultiMedia/PlayPause 25 18",
                                               "MultiMedia/Stop 26 19",
                                               "MultiMedia/Mute 27 20",
                                               "MultiMedia/VolInc 28 21",
                                               "MultiMedia/VolDec 29 22",
                                               "/Profile 72 -1",
                                               "Profile/ProfileCycle 73 61",
                                               "Profile/ProfileUp 74 62",
                                               "Profile/ProfileDown 75 63",
                                               "/Dpi 9 -1",
                                               "Dpi/DpiCycle 30 49",
                                               "Dpi/DpiInc 31 50",
                                               "Dpi/DpiDec 32 51",
                                               "Dpi/DpiShift 173 52",
                                               "/ReportRate 10 -1",
                                               "ReportRate/ReportRateCycle 33 54",
                                               "ReportRate/ReportRateInc 34 55",
                                               "ReportRate/ReportRateDec 35 56",
                                               "/Window 12 -1",
                                               "Window/Calculator 63 41",
                                               "Window/Email 64 42",
                                               "Window/Favorites 65 43",
                                               "Window/WebForward 66 44",
                                               "Window/WebBackward 67 45",
                                               "Window/WebStop 68 46",
                                               "Window/MyComputer 46 34",
                                               "Window/WebRefresh 69 47",
                                               "Window/ACHome 47 35",
                                               "Window/WebSearch 70 48",
                                               "Window/Desktop 52 39",
                                               "Window/Execute 53 40",
                                               "Window/CloseWindow 48 36",
                                               "Window/Max 50 37",
                                               "Window/Min 51 38",
                                               "/Editor 11 -1",
                                               "Editor/Cut 37 24",
                                               "Editor/Copy 36 23",
                                               "Editor/Paste 40 27",
                                               "Editor/Cancel 45 32",
                                               "Editor/Repeat 42 29",
                                               "Editor/SelectAll 44 31",
                                               "Editor/Search 49 33",
                                               "Editor/New 38 25",
                                               "Editor/Save 43 30",
                                               "Editor/Open 39 26",
                                               "Editor/Print 41 28",
                                               "/MouseBtnLeft 13 4",
                                               "/MouseBtnRight 14 5",
                                               "/MouseBtnMid 15 6",
                                               "/MouseBtn4B 20 7",
                                               "/MouseBtn5F 21 8",
                                               "/MouseBtnLDBClick 16 9",
                                               "/FireButton 61 12",
                                               "/KeyboardRepeat 17 1",
                                               "/MouseBtnRepeat 18 2",
                                               "/HotKey 19 3",
                                               "/ScrollUp 59 13",
                                               "/ScrollDown 60 14",
                                               "/TiltLeft 57 10",
                                               "/TiltRight 58 11",
                                               "/AssignLaunch 76 64",
                                               "/WindowsKey 62 59",
                                               "/Shift 56 57",
                                               "/OpenDriver 71 60",
                                               "/SmartKey 78 65",
                                               "/LightEffect 197 66",
                                               "/MacroGroupSwitch 174 53",
                                               "/KeyDisabled 77 58"};
    // Rebuilds the same text from each node: the parent's name, found through MenuNodeOf, or ""
    // for a top-level node.
    std::vector<std::string> actual;
    for (const MenuNode& node : MenuTree())
        actual.push_back(std::string(node.parent ? MenuNodeOf(*node.parent).name : "") + "/" +
                         node.name + " " + std::to_string(node.captionRow) + " " +
                         std::to_string(node.catalogueIndex));
    EXPECT_EQ(actual, expected);
    // KeyDisabled has a second caption row, presetCaptionRow, besides its caption row 77.
    EXPECT_EQ(MenuNodeOf(MenuEntry::KeyDisabled).presetCaptionRow, 175);
}

// Entries below FirstPresetMacro must find themselves. From FirstPresetMacro on, preset macros
// find MacroTemplate instead. Entry 0 backs both MacroSelect and MacroManagement, and
// FindMenuEntry answers MacroSelect, the earlier of the two.
TEST(FindMenuFunction, EveryCatalogueEntryFindsItsOwnLeaf) {
    for (int k = 0; k < CatalogueSize; ++k) {
        SCOPED_TRACE(k);
        // Preset macros, like every macro, find the first macro entry.
        const int expected = k < Entry::FirstPresetMacro ? k : Entry::MacroTemplate;
        EXPECT_EQ(FindMenuFunction(CatalogueEntry(k)), &CatalogueEntry(expected));
    }
    EXPECT_EQ(FindMenuEntry(CatalogueEntry(0)), MenuEntry::MacroSelect);
}

TEST(FindMenuFunction, MatchesOnTypeRepeatAndCountedItemsOnly) {
    struct Case {
        const char* what;
        FunctionRecord record;
        int expected; // catalogue entry, -1 for none
    };
    // Type 8 with repeat-always set and repeat byte 0 must still match catalogue entry 0, the
    // macro entry.
    FunctionRecord alwaysMacro = makeRecord(8, 0, 0, {0x0004, 0x4004});
    alwaysMacro.setRepeatAlways(true);
    // Slot 2 lies past the count of 2, so the junk there must not spoil the match with entry 23.
    FunctionRecord copyWithJunk = makeRecord(6, 0, 0, {0x0100, 0x0006});
    copyWithJunk.setItem(2, 0x1234); // past the count: not compared
    // A count of 200 is more than the 125 slots, and such a record matches nothing.
    FunctionRecord oversized = makeRecord(7, 0, 1, {});
    oversized.setItemCount(200);
    // A shortcut, key repeat or mouse click built with items, repeat bytes and waits still finds
    // its generic entry (3, 1 or 2). Changing the repeat byte or the type of the entry 21 record
    // breaks the match, while name row 99 does not.
    const Case cases[] = {
        {"name row does not take part", makeRecord(5, 99, 0, {0x10E9}), 21},
        {"repeat byte takes part", makeRecord(5, 0, 1, {0x10E9}), -1},
        {"type takes part", makeRecord(7, 0, 0, {0x10E9}), -1},
        {"items past the count ignored", copyWithJunk, 23},
        {"repeat-always macro", alwaysMacro, 0},
        {"completed shortcut", makeRecord(3, 0, 0, {0x100, 0, 0, 0, 0x06}), 3},
        {"completed key repeat", makeRecord(4, 0, 5, {0x04, 0xC014, 0x4004, 0xC014}), 1},
        {"completed mouse click", makeRecord(2, 0, 3, {0x2001, 0xC010, 0x6001, 0xC010}), 2},
        {"count beyond the slots", oversized, -1},
        {"unknown type", makeRecord(0x15, 0, 0, {}), -1},
    };
    // CatalogueIndexOf turns the found pointer back into an index, so a miss compares as -1.
    for (const Case& c : cases) {
        const FunctionRecord* found = FindMenuFunction(c.record);
        EXPECT_EQ(found ? CatalogueIndexOf(found) : -1, c.expected) << c.what;
    }
}

// A match only sets the name row: the copy record becomes exactly catalogue entry 23. An unnamed
// record that matches nothing becomes ButtonOffRecord as a whole, losing even the 0xBEEF left in
// slot 5.
TEST(NormalizeFunctionRecord, FillsTheNameRowOrFallsBackToButtonOff) {
    FunctionRecord copy = makeRecord(6, 0, 0, {0x0100, 0x0006});
    EXPECT_TRUE(NormalizeFunctionRecord(copy));
    EXPECT_EQ(copy, CatalogueEntry(23)); // name row 36 "Copy", nothing else touched

    FunctionRecord unknown = makeRecord(0, 0, 0, {0x2003});
    unknown.setItem(5, 0xBEEF);
    EXPECT_TRUE(NormalizeFunctionRecord(unknown));
    EXPECT_EQ(unknown, ButtonOffRecord());

    // A shortcut made on the device keeps its keys and takes the shortcut's name.
    FunctionRecord shortcut = makeRecord(3, 0, 0, {0x100, 0x200, 0, 0, 0x16});
    FunctionRecord expected = shortcut;
    expected.setTextIndex(19);
    EXPECT_TRUE(NormalizeFunctionRecord(shortcut));
    EXPECT_EQ(shortcut, expected);

    // A repeat-always macro with repeat byte 3 keeps both and takes name row 7, the Macro caption
    // row.
    FunctionRecord macro = makeRecord(8, 0, 3, {0x04, 0x4004});
    macro.setRepeatAlways(true);
    expected = macro;
    expected.setTextIndex(7);
    EXPECT_TRUE(NormalizeFunctionRecord(macro));
    EXPECT_EQ(macro, expected);

    // A record that already names itself is left alone, even when it matches nothing.
    FunctionRecord named = makeRecord(0, 13, 0, {0x2003});
    const FunctionRecord before = named;
    EXPECT_FALSE(NormalizeFunctionRecord(named));
    EXPECT_EQ(named, before);
}

} // namespace
} // namespace kovrant::functions
