#pragma once

#include "AssignmentRecord.h"
#include "FunctionRecord.h"

#include <span>

namespace kovrant::macro {

// The item layouts of the edited function types. Bytes 0 and 1 of the record (type and
// display text) stay as the catalogue entry set them; each builder answers false, with
// the record untouched, when its input cannot make a function.

// Type 2: press, delay, release, delay of a Left, Right or Middle click; speed is the
// delay in ms (cut to 255), repeat the repeat byte (cut to 255).
bool buildMouseClick(FunctionRecord& record, uint16_t button, int speed, int repeat);

// Type 4: the same four items for a key; key is its press item (keyboard or consumer).
bool buildKeyRepeat(FunctionRecord& record, ActionItem key, int speed, int repeat);

struct Shortcut {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool win = false;
    ActionItem key = 0; // press item of the key, 0 for modifiers only
};

// Type 3: the Ctrl, Shift, Alt and Win slots, then the key; a shortcut with neither key
// nor modifier is refused.
bool buildShortcut(FunctionRecord& record, const Shortcut& shortcut);

// The loop mode as the device sees it: "Repeat Times" puts repeatCount into the repeat
// byte, "Repeat Always" sets bit 7 of byte 0 and keeps the repeat byte, "Repeat Break"
// clears the repeat byte.
void applyLoopMode(FunctionRecord& record, LoopMode mode, uint8_t repeatCount);

// Type 8: the macro's items in list order, the repeat count in header byte 32 and the
// record's loop mode applied; refused above 125 items.
bool buildMacro(AssignmentRecord& record, std::span<const ActionItem> items, uint8_t repeatCount);

} // namespace kovrant::macro
