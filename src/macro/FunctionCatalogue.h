#pragma once

#include "FunctionRecord.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kovrant::functions {

// The preset function records behind the assignment menu, one 254-byte record after
// the other: entries 0..3 are the templates that a dialog completes (macro, keyboard
// key, mouse click, shortcut), 4..66 finished functions, 67..91 preset macros that no
// menu entry offers.
inline constexpr int CatalogueSize = 92;
inline constexpr size_t CatalogueBytes = CatalogueSize * macro::FunctionRecord::Size;

// Entries the rest of the program names.
namespace Entry {
inline constexpr int MacroTemplate = 0;
inline constexpr int KeyboardKeyTemplate = 1;
inline constexpr int MouseClickTemplate = 2;
inline constexpr int ShortcutTemplate = 3;
inline constexpr int LeftClick = 4;
inline constexpr int ButtonOff = 58;
inline constexpr int AssignLaunch = 64;
inline constexpr int FirstPresetMacro = 67;
} // namespace Entry

// Name rows (language table) that decide how a record is shown.
inline constexpr uint8_t LaunchNameRow = 76;
inline constexpr uint8_t ButtonOffNameRow = 77;
inline constexpr uint8_t PresetButtonNameRow = 175;

// The whole table as it lies in memory: entry k starts 254 * k bytes in.
std::span<const uint8_t, CatalogueBytes> CatalogueData();
// Entry index (0..91); the record lives for the whole run.
const macro::FunctionRecord& CatalogueEntry(int index);
// The index of a record that is one of the catalogue's own, else -1.
int CatalogueIndexOf(const macro::FunctionRecord* record);

// The record that stands for an unassigned button (entry 58, "Button Off").
const macro::FunctionRecord& ButtonOffRecord();

} // namespace kovrant::functions
