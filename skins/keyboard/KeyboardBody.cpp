/*
 * Places keyboard keys in key units, where 1 is the pitch of a letter key. One shared table,
 * kTypingBlock, holds every key common to all bodies, measured from the block's own origin. A key
 * whose place differs between ANSI, ISO and ABNT2 appears more than once, each entry with a form
 * bitmask. KeyboardBody::keyPlace searches the body's own keys first, untranslated, then the block
 * shifted by blockX and blockY. Both searches take the first entry whose name and form bit match,
 * so among duplicates the order of entries decides which place wins.
 */
#include "KeyboardBody.h"

namespace kovrant::skins {

namespace {

// Rows of the typing block, from the top.
constexpr qreal kFunction = 0;
// The number row starts 1.25 units down, leaving a quarter-unit gap under the function row. Each
// later row lies one unit lower.
constexpr qreal kNumber = 1.25;
constexpr qreal kTop = 2.25;
constexpr qreal kHome = 3.25;
constexpr qreal kShift = 4.25;
constexpr qreal kBottom = 5.25;
// Columns of the blocks right of the main one.
constexpr qreal kNavigation = 15.25;
// The main block is 15 units wide (Backspace at 13 plus 2), so navigation starts after a 0.25 gap.
// The keypad starts at 18.5, after navigation's three columns and another 0.25 gap.
constexpr qreal kKeypad = 18.5;

// The keys every body shares, the function row at the top.
constexpr KeyPlace kTypingBlock[] = {
    {"KEY_ESC", {0, kFunction}},
    {"KEY_F1", {2, kFunction}},
    {"KEY_F2", {3, kFunction}},
    {"KEY_F3", {4, kFunction}},
    {"KEY_F4", {5, kFunction}},
    {"KEY_F5", {6.5, kFunction}},
    {"KEY_F6", {7.5, kFunction}},
    {"KEY_F7", {8.5, kFunction}},
    {"KEY_F8", {9.5, kFunction}},
    {"KEY_F9", {11, kFunction}},
    {"KEY_F10", {12, kFunction}},
    {"KEY_F11", {13, kFunction}},
    {"KEY_F12", {14, kFunction}},
    {"KEY_PRINTSCREEN", {kNavigation, kFunction}},
    {"KEY_SCROLLLOCK", {kNavigation + 1, kFunction}},
    {"KEY_PAUSEBREAK", {kNavigation + 2, kFunction}},

    {"KEY_GRAVE_ACCENT", {0, kNumber}},
    {"KEY_1", {1, kNumber}},
    {"KEY_2", {2, kNumber}},
    {"KEY_3", {3, kNumber}},
    {"KEY_4", {4, kNumber}},
    {"KEY_5", {5, kNumber}},
    {"KEY_6", {6, kNumber}},
    {"KEY_7", {7, kNumber}},
    {"KEY_8", {8, kNumber}},
    {"KEY_9", {9, kNumber}},
    {"KEY_0", {10, kNumber}},
    {"KEY_DASH", {11, kNumber}},
    {"KEY_EQU", {12, kNumber}},
    {"KEY_BACKSPACE", {13, kNumber, 2}},
    {"KEY_INSERT", {kNavigation, kNumber}},
    {"KEY_HOME", {kNavigation + 1, kNumber}},
    {"KEY_PAGEUP", {kNavigation + 2, kNumber}},
    {"KEY_NUMLOCK", {kKeypad, kNumber}},
    {"KEY_NDIV", {kKeypad + 1, kNumber}},
    {"KEY_NMUL", {kKeypad + 2, kNumber}},
    {"KEY_NSUB", {kKeypad + 3, kNumber}},

    {"KEY_TAB", {0, kTop, 1.5}},
    {"KEY_Q", {1.5, kTop}},
    {"KEY_W", {2.5, kTop}},
    {"KEY_E", {3.5, kTop}},
    {"KEY_R", {4.5, kTop}},
    {"KEY_T", {5.5, kTop}},
    {"KEY_Y", {6.5, kTop}},
    {"KEY_U", {7.5, kTop}},
    {"KEY_I", {8.5, kTop}},
    {"KEY_O", {9.5, kTop}},
    {"KEY_P", {10.5, kTop}},
    {"KEY_LBRACKETS", {11.5, kTop}},
    {"KEY_RBRACKETS", {12.5, kTop}},
    {"KEY_BACK_OBLIQUELINE", {13.5, kTop, 1.5, 1}, forms::Ansi},
    {"KEY_ENTER", {13.5, kTop, 1.5, 1}, forms::IsoLike},
    {"KEY_DELETE", {kNavigation, kTop}},
    {"KEY_END", {kNavigation + 1, kTop}},
    {"KEY_PAGEDOWN", {kNavigation + 2, kTop}},
    {"KEY_N7", {kKeypad, kTop}},
    {"KEY_N8", {kKeypad + 1, kTop}},
    {"KEY_N9", {kKeypad + 2, kTop}},
    {"KEY_NADD", {kKeypad + 3, kTop, 1, 2}, forms::Ansi | forms::Iso},
    // ABNT2 splits the plus for "KEY_K107"; a body without that key keeps it whole.
    {"KEY_NADD", {kKeypad + 3, kTop, 1, 1}, forms::Abnt2},

    {"KEY_CAPSLOCK", {0, kHome, 1.75}},
    {"KEY_A", {1.75, kHome}},
    {"KEY_S", {2.75, kHome}},
    {"KEY_D", {3.75, kHome}},
    {"KEY_F", {4.75, kHome}},
    {"KEY_G", {5.75, kHome}},
    {"KEY_H", {6.75, kHome}},
    {"KEY_J", {7.75, kHome}},
    {"KEY_K", {8.75, kHome}},
    {"KEY_L", {9.75, kHome}},
    {"KEY_SEMICOLON", {10.75, kHome}},
    {"KEY_QUOTATION_MARK", {11.75, kHome}},
    {"KEY_ENTER", {12.75, kHome, 2.25, 1}, forms::Ansi},
    {"KEY_BACK_OBLIQUELINE1", {12.75, kHome, 1, 1}, forms::IsoLike},
    {"KEY_ENTER_EXT", {13.75, kHome, 1.25, 1}, forms::IsoLike},
    {"KEY_N4", {kKeypad, kHome}},
    {"KEY_N5", {kKeypad + 1, kHome}},
    {"KEY_N6", {kKeypad + 2, kHome}},
    {"KEY_K107", {kKeypad + 3, kHome, 1, 1}, forms::Abnt2},

    {"KEY_LSHIFT", {0, kShift, 2.25, 1}, forms::Ansi},
    {"KEY_LSHIFT", {0, kShift, 1.25, 1}, forms::IsoLike},
    {"KEY_NONUS_BACK_OBLIQUELINE", {1.25, kShift, 1, 1}, forms::IsoLike},
    {"KEY_Z", {2.25, kShift}},
    {"KEY_X", {3.25, kShift}},
    {"KEY_C", {4.25, kShift}},
    {"KEY_V", {5.25, kShift}},
    {"KEY_B", {6.25, kShift}},
    {"KEY_N", {7.25, kShift}},
    {"KEY_M", {8.25, kShift}},
    {"KEY_COMMA", {9.25, kShift}},
    {"KEY_DOT", {10.25, kShift}},
    {"KEY_OBLIQUELINE", {11.25, kShift}},
    {"KEY_K56", {12.25, kShift, 1, 1}, forms::Abnt2},
    {"KEY_RSHIFT", {13.25, kShift, 1.75, 1}, forms::Abnt2},
    {"KEY_RSHIFT", {12.25, kShift, 2.75}},
    {"KEY_UP", {kNavigation + 1, kShift}},
    {"KEY_N1", {kKeypad, kShift}},
    {"KEY_N2", {kKeypad + 1, kShift}},
    {"KEY_N3", {kKeypad + 2, kShift}},
    {"KEY_NENTER", {kKeypad + 3, kShift, 1, 2}},

    {"KEY_LCTRL", {0, kBottom, 1.25}},
    {"KEY_LWIN", {1.25, kBottom, 1.25}},
    {"KEY_LALT", {2.5, kBottom, 1.25}},
    {"KEY_SPACE", {3.75, kBottom, 6.25}},
    {"KEY_RALT", {10, kBottom}},
    {"KEY_RWIN", {11, kBottom}},
    {"KEY_FN", {12, kBottom}},
    {"KEY_APP", {13, kBottom}},
    {"KEY_RCTRL", {14, kBottom}},
    {"KEY_LEFT", {kNavigation, kBottom}},
    {"KEY_DOWN", {kNavigation + 1, kBottom}},
    {"KEY_RIGHT", {kNavigation + 2, kBottom}},
    {"KEY_N0", {kKeypad, kBottom, 2}},
    {"KEY_NDOT", {kKeypad + 2, kBottom}},
};

const KeyPlace* find(std::span<const KeyPlace> places, std::string_view element, unsigned form) {
    for (const KeyPlace& place : places) {
        if (place.element == element && (place.forms & form))
            return &place;
    }
    return nullptr;
}

} // namespace

// Width 18.5 + 4 = 22.5 covers the keypad's four columns. Height 5.25 + 1 = 6.25 ends at the
// bottom row's lower edge.
QSizeF typingBlockSize() {
    return {kKeypad + 4, kBottom + 1};
}

std::optional<QRectF> KeyboardBody::keyPlace(std::string_view element, KeyboardForm form) const {
    // The form becomes a single bit matching the forms constants. For example, Iso gives 1u << 1 =
    // 2, which matches entries marked forms::Iso, forms::IsoLike or forms::All.
    const unsigned bit = 1u << unsigned(form);
    // Own keys are already in body coordinates, so they are not shifted. Because they are searched
    // first, they also override block keys of the same name.
    if (const KeyPlace* own = find(ownKeys, element, bit))
        return own->place.rect();
    if (const KeyPlace* block = find(kTypingBlock, element, bit))
        return block->place.translated(blockX, blockY).rect();
    // For example, "KEY_K56" on Ansi returns none, since its only entry is marked forms::Abnt2.
    return std::nullopt;
}

const KeyPlace* KeyboardBody::led(std::string_view element) const {
    // LEDs do not vary by form. Searching with forms::All matches any LED entry that has at least
    // one form bit, and that is every entry left at its default.
    return find(leds, element, forms::All);
}

} // namespace kovrant::skins
