#pragma once

#include "FunctionRecord.h"

#include <optional>
#include <span>

namespace kovrant::functions {

// Every entry of the assignment menu, submenus and leaves, in menu order.
enum class MenuEntry : int {
    Macro,
    MacroSelect,
    MacroManagement,
    MultiMedia,
    MediaCenter,
    PreviousTrack,
    NextTrack,
    PlayPause,
    Stop,
    Mute,
    VolInc,
    VolDec,
    Profile,
    ProfileCycle,
    ProfileUp,
    ProfileDown,
    Dpi,
    DpiCycle,
    DpiInc,
    DpiDec,
    DpiShift,
    ReportRate,
    ReportRateCycle,
    ReportRateInc,
    ReportRateDec,
    Window,
    Calculator,
    Email,
    Favorites,
    WebForward,
    WebBackward,
    WebStop,
    MyComputer,
    WebRefresh,
    ACHome,
    WebSearch,
    Desktop,
    Execute,
    CloseWindow,
    Max,
    Min,
    Editor,
    Cut,
    Copy,
    Paste,
    Cancel,
    Repeat,
    SelectAll,
    Search,
    New,
    Save,
    Open,
    Print,
    MouseBtnLeft,
    MouseBtnRight,
    MouseBtnMid,
    MouseBtn4B,
    MouseBtn5F,
    MouseBtnLDBClick,
    FireButton,
    KeyboardRepeat,
    MouseBtnRepeat,
    HotKey,
    ScrollUp,
    ScrollDown,
    TiltLeft,
    TiltRight,
    AssignLaunch,
    WindowsKey,
    Shift,
    OpenDriver,
    SmartKey,
    LightEffect,
    MacroGroupSwitch,
    KeyDisabled,
};

// Which device answer shows an entry.
enum class Visibility { Always, SmartKey, LightEffectKeys, MacroGroups, DpiShift, MouseOnly };

struct MenuNode {
    MenuEntry entry;
    const char* name;                // object name of the entry, as the menu calls it
    std::optional<MenuEntry> parent; // none: the menu itself
    int captionRow;
    int catalogueIndex; // -1 for a submenu
    Visibility visibility = Visibility::Always;
    int presetCaptionRow = -1; // caption row when the device has a preset button

    bool isSubmenu() const { return catalogueIndex < 0; }
};

// The tree in menu order: depth first, each submenu followed by its leaves.
std::span<const MenuNode> MenuTree();
const MenuNode& MenuNodeOf(MenuEntry entry);

// The leaf whose record matches: the same type (low seven bits) and then, for macros,
// any record; for the dialog-completed types (mouse click, shortcut, keyboard key) any
// record too, since a completed one never equals its empty template; otherwise the same
// repeat byte, item count and counted items. The first match in menu order wins.
std::optional<MenuEntry> FindMenuEntry(const macro::FunctionRecord& record);
const macro::FunctionRecord* FindMenuFunction(const macro::FunctionRecord& record);

// For records read back from a device: a record that carries no name row (0) takes the
// name row of its menu leaf, or becomes "Button Off" when none matches. Answers whether
// the record was looked at (its name row was 0).
bool NormalizeFunctionRecord(macro::FunctionRecord& record);

} // namespace kovrant::functions
