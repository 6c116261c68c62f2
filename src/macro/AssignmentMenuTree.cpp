/*
 * Holds the button-assignment menu as a constant table, one node per MenuEntry in enum order, so a
 * node is found by indexing the table with its entry. Compile-time checks keep table and enum
 * aligned. Each leaf names a catalogue record. FindMenuEntry walks the table in order, comparing a
 * function record with those catalogue records, and FindMenuFunction turns the match into its
 * catalogue record. NormalizeFunctionRecord builds on that for records read from a device, filling
 * in a missing name row or falling back to the Button Off record.
 */
#include "AssignmentMenuTree.h"

#include "FunctionCatalogue.h"

#include <array>

namespace kovrant::functions {

namespace {

using E = MenuEntry;
using V = Visibility;

// Entries of the same kind run one after the other; the enum follows this order.
constexpr MenuNode Tree[] = {
    {E::Macro, "Macro", {}, 7, -1},
    {E::MacroSelect, "MacroSelect", E::Macro, 55, 0},
    {E::MacroManagement, "MacroManagement", {}, 54, 0},
    {E::MultiMedia, "MultiMedia", {}, 8, -1},
    {E::MediaCenter, "MediaCenter", E::MultiMedia, 22, 15},
    {E::PreviousTrack, "PreviousTrack", E::MultiMedia, 23, 16},
    {E::NextTrack, "NextTrack", E::MultiMedia, 24, 17},
    {E::PlayPause, "PlayPause", E::MultiMedia, 25, 18},
    {E::Stop, "Stop", E::MultiMedia, 26, 19},
    {E::Mute, "Mute", E::MultiMedia, 27, 20},
    {E::VolInc, "VolInc", E::MultiMedia, 28, 21},
    {E::VolDec, "VolDec", E::MultiMedia, 29, 22},
    {E::Profile, "Profile", {}, 72, -1},
    {E::ProfileCycle, "ProfileCycle", E::Profile, 73, 61},
    {E::ProfileUp, "ProfileUp", E::Profile, 74, 62},
    {E::ProfileDown, "ProfileDown", E::Profile, 75, 63},
    {E::Dpi, "Dpi", {}, 9, -1, V::MouseOnly},
    {E::DpiCycle, "DpiCycle", E::Dpi, 30, 49},
    {E::DpiInc, "DpiInc", E::Dpi, 31, 50},
    {E::DpiDec, "DpiDec", E::Dpi, 32, 51},
    {E::DpiShift, "DpiShift", E::Dpi, 173, 52, V::DpiShift},
    {E::ReportRate, "ReportRate", {}, 10, -1},
    {E::ReportRateCycle, "ReportRateCycle", E::ReportRate, 33, 54},
    {E::ReportRateInc, "ReportRateInc", E::ReportRate, 34, 55},
    {E::ReportRateDec, "ReportRateDec", E::ReportRate, 35, 56},
    {E::Window, "Window", {}, 12, -1},
    {E::Calculator, "Calculator", E::Window, 63, 41},
    {E::Email, "Email", E::Window, 64, 42},
    {E::Favorites, "Favorites", E::Window, 65, 43},
    {E::WebForward, "WebForward", E::Window, 66, 44},
    {E::WebBackward, "WebBackward", E::Window, 67, 45},
    {E::WebStop, "WebStop", E::Window, 68, 46},
    {E::MyComputer, "MyComputer", E::Window, 46, 34},
    {E::WebRefresh, "WebRefresh", E::Window, 69, 47},
    {E::ACHome, "ACHome", E::Window, 47, 35},
    {E::WebSearch, "WebSearch", E::Window, 70, 48},
    {E::Desktop, "Desktop", E::Window, 52, 39},
    {E::Execute, "Execute", E::Window, 53, 40},
    {E::CloseWindow, "CloseWindow", E::Window, 48, 36},
    {E::Max, "Max", E::Window, 50, 37},
    {E::Min, "Min", E::Window, 51, 38},
    {E::Editor, "Editor", {}, 11, -1},
    {E::Cut, "Cut", E::Editor, 37, 24},
    {E::Copy, "Copy", E::Editor, 36, 23},
    {E::Paste, "Paste", E::Editor, 40, 27},
    {E::Cancel, "Cancel", E::Editor, 45, 32},
    {E::Repeat, "Repeat", E::Editor, 42, 29},
    {E::SelectAll, "SelectAll", E::Editor, 44, 31},
    {E::Search, "Search", E::Editor, 49, 33},
    {E::New, "New", E::Editor, 38, 25},
    {E::Save, "Save", E::Editor, 43, 30},
    {E::Open, "Open", E::Editor, 39, 26},
    {E::Print, "Print", E::Editor, 41, 28},
    {E::MouseBtnLeft, "MouseBtnLeft", {}, 13, 4},
    {E::MouseBtnRight, "MouseBtnRight", {}, 14, 5},
    {E::MouseBtnMid, "MouseBtnMid", {}, 15, 6},
    {E::MouseBtn4B, "MouseBtn4B", {}, 20, 7},
    {E::MouseBtn5F, "MouseBtn5F", {}, 21, 8},
    {E::MouseBtnLDBClick, "MouseBtnLDBClick", {}, 16, 9},
    {E::FireButton, "FireButton", {}, 61, 12},
    {E::KeyboardRepeat, "KeyboardRepeat", {}, 17, 1},
    {E::MouseBtnRepeat, "MouseBtnRepeat", {}, 18, 2},
    {E::HotKey, "HotKey", {}, 19, 3},
    {E::ScrollUp, "ScrollUp", {}, 59, 13},
    {E::ScrollDown, "ScrollDown", {}, 60, 14},
    {E::TiltLeft, "TiltLeft", {}, 57, 10},
    {E::TiltRight, "TiltRight", {}, 58, 11},
    {E::AssignLaunch, "AssignLaunch", {}, 76, 64},
    {E::WindowsKey, "WindowsKey", {}, 62, 59},
    {E::Shift, "Shift", {}, 56, 57},
    {E::OpenDriver, "OpenDriver", {}, 71, 60},
    {E::SmartKey, "SmartKey", {}, 78, 65, V::SmartKey},
    {E::LightEffect, "LightEffect", {}, 197, 66, V::LightEffectKeys},
    {E::MacroGroupSwitch, "MacroGroupSwitch", {}, 174, 53, V::MacroGroups},
    {E::KeyDisabled,
     "KeyDisabled",
     {},
     ButtonOffNameRow,
     Entry::ButtonOff,
     V::Always,
     PresetButtonNameRow},
};

// Fails at compile time on the first row whose entry differs from its position. For example,
// swapping the Cut and Copy rows would put Copy (enum value 43) at index 42.
constexpr bool followsEnumOrder() {
    for (size_t i = 0; i < std::size(Tree); ++i)
        if (int(Tree[i].entry) != int(i))
            return false;
    return true;
}
static_assert(followsEnumOrder(), "MenuNodeOf indexes the tree by entry");
// Together with the check above, this makes KeyDisabled the last row, so every enumerator has
// exactly one row and no rows follow.
static_assert(int(E::KeyDisabled) + 1 == int(std::size(Tree)));

// For these types, FindMenuEntry stops comparing once the type matches. Every other type must also
// match the leaf's repeat byte and items.
bool matchesWithoutItems(uint8_t type) {
    switch (macro::FunctionType(type)) {
    case macro::FunctionType::Macro:
    case macro::FunctionType::MouseClick:
    case macro::FunctionType::Shortcut:
    case macro::FunctionType::KeyRepeat:
        return true;
    default:
        return false;
    }
}

} // namespace

std::span<const MenuNode> MenuTree() {
    return Tree;
}

const MenuNode& MenuNodeOf(MenuEntry entry) {
    // Indexes without a check. This relies on the static_asserts above and on entry being one of
    // the enum's values.
    return Tree[size_t(entry)];
}

std::optional<MenuEntry> FindMenuEntry(const macro::FunctionRecord& record) {
    for (const MenuNode& node : Tree) {
        // Submenus have catalogueIndex -1 and no catalogue record, so they are never compared.
        if (node.isSubmenu())
            continue;
        const macro::FunctionRecord& leaf = CatalogueEntry(node.catalogueIndex);
        // The type is compared first; the costlier item comparison runs only for leaves of the
        // same type. Because the walk follows table order, moving a row can change which entry a
        // record is found as.
        if (leaf.type() != record.type())
            continue;
        if (matchesWithoutItems(record.type()) ||
            (leaf.repeatByte() == record.repeatByte() && leaf.sameItems(record)))
            return node.entry;
    }
    return std::nullopt;
}

const macro::FunctionRecord* FindMenuFunction(const macro::FunctionRecord& record) {
    const auto entry = FindMenuEntry(record);
    // When no leaf matches, the result is nullptr rather than a catalogue record.
    return entry ? &CatalogueEntry(MenuNodeOf(*entry).catalogueIndex) : nullptr;
}

bool NormalizeFunctionRecord(macro::FunctionRecord& record) {
    // A record that already has a name row is left untouched and reported as not looked at
    // (false).
    if (record.textIndex() != 0)
        return false;
    // A match copies only the leaf's name row and keeps the record's own items. Without a match
    // the whole record is replaced by the Button Off record. Both paths answer true.
    if (const macro::FunctionRecord* leaf = FindMenuFunction(record))
        record.setTextIndex(leaf->textIndex());
    else
        record = ButtonOffRecord();
    return true;
}

} // namespace kovrant::functions
