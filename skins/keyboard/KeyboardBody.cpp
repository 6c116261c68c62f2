#include "KeyboardBody.h"

namespace kovrant::skins::keyboard_body {

namespace {

// Forms a key exists in.
enum Forms : unsigned {
    Ansi = 1u << unsigned(KeyboardForm::Ansi),
    Iso = 1u << unsigned(KeyboardForm::Iso),
    Abnt2 = 1u << unsigned(KeyboardForm::Abnt2),
    IsoLike = Iso | Abnt2,
    All = Ansi | IsoLike,
};

struct Place {
    std::string_view element;
    qreal x;
    qreal y;
    qreal w = 1;
    qreal h = 1;
    unsigned forms = All;
};

// Rows, from the top.
constexpr qreal kExtra = 0;
constexpr qreal kFunction = 1.25;
constexpr qreal kNumber = 2.5;
constexpr qreal kTop = 3.5;
constexpr qreal kHome = 4.5;
constexpr qreal kShift = 5.5;
constexpr qreal kBottom = 6.5;
// Columns of the blocks right of the main one.
constexpr qreal kNavigation = 15.25;
constexpr qreal kKeypad = 18.5;

// A key listed twice differs between forms; the first entry whose forms match counts.
constexpr Place kPlaces[] = {
    {"KEY_M1", 0, kExtra},
    {"KEY_M2", 1, kExtra},
    {"KEY_M3", 2, kExtra},
    {"KEY_M4", 3, kExtra},
    {"KEY_M5", 4, kExtra},
    {"KEY_WIN_LOCK", kNavigation, kExtra},
    {"KEY_KEY_LOCK", kNavigation + 1, kExtra},
    {"KEY_LIGHT_MODE", kNavigation + 2, kExtra},
    {"KEY_MUTE", kKeypad, kExtra},
    {"KEY_PREV_TRACK", kKeypad + 1, kExtra},
    {"KEY_PLAY_PAUSE", kKeypad + 2, kExtra},
    {"KEY_NEXT_TRACK", kKeypad + 3, kExtra},

    {"KEY_ESC", 0, kFunction},
    {"KEY_F1", 2, kFunction},
    {"KEY_F2", 3, kFunction},
    {"KEY_F3", 4, kFunction},
    {"KEY_F4", 5, kFunction},
    {"KEY_F5", 6.5, kFunction},
    {"KEY_F6", 7.5, kFunction},
    {"KEY_F7", 8.5, kFunction},
    {"KEY_F8", 9.5, kFunction},
    {"KEY_F9", 11, kFunction},
    {"KEY_F10", 12, kFunction},
    {"KEY_F11", 13, kFunction},
    {"KEY_F12", 14, kFunction},
    {"KEY_PRINTSCREEN", kNavigation, kFunction},
    {"KEY_SCROLLLOCK", kNavigation + 1, kFunction},
    {"KEY_PAUSEBREAK", kNavigation + 2, kFunction},

    {"KEY_GRAVE_ACCENT", 0, kNumber},
    {"KEY_1", 1, kNumber},
    {"KEY_2", 2, kNumber},
    {"KEY_3", 3, kNumber},
    {"KEY_4", 4, kNumber},
    {"KEY_5", 5, kNumber},
    {"KEY_6", 6, kNumber},
    {"KEY_7", 7, kNumber},
    {"KEY_8", 8, kNumber},
    {"KEY_9", 9, kNumber},
    {"KEY_0", 10, kNumber},
    {"KEY_DASH", 11, kNumber},
    {"KEY_EQU", 12, kNumber},
    {"KEY_BACKSPACE", 13, kNumber, 2},
    {"KEY_INSERT", kNavigation, kNumber},
    {"KEY_HOME", kNavigation + 1, kNumber},
    {"KEY_PAGEUP", kNavigation + 2, kNumber},
    {"KEY_NUMLOCK", kKeypad, kNumber},
    {"KEY_NDIV", kKeypad + 1, kNumber},
    {"KEY_NMUL", kKeypad + 2, kNumber},
    {"KEY_NSUB", kKeypad + 3, kNumber},

    {"KEY_TAB", 0, kTop, 1.5},
    {"KEY_Q", 1.5, kTop},
    {"KEY_W", 2.5, kTop},
    {"KEY_E", 3.5, kTop},
    {"KEY_R", 4.5, kTop},
    {"KEY_T", 5.5, kTop},
    {"KEY_Y", 6.5, kTop},
    {"KEY_U", 7.5, kTop},
    {"KEY_I", 8.5, kTop},
    {"KEY_O", 9.5, kTop},
    {"KEY_P", 10.5, kTop},
    {"KEY_LBRACKETS", 11.5, kTop},
    {"KEY_RBRACKETS", 12.5, kTop},
    {"KEY_BACK_OBLIQUELINE", 13.5, kTop, 1.5, 1, Ansi},
    {"KEY_ENTER", 13.5, kTop, 1.5, 1, IsoLike},
    {"KEY_DELETE", kNavigation, kTop},
    {"KEY_END", kNavigation + 1, kTop},
    {"KEY_PAGEDOWN", kNavigation + 2, kTop},
    {"KEY_N7", kKeypad, kTop},
    {"KEY_N8", kKeypad + 1, kTop},
    {"KEY_N9", kKeypad + 2, kTop},
    {"KEY_NADD", kKeypad + 3, kTop, 1, 2, Ansi | Iso},
    {"KEY_NADD", kKeypad + 3, kTop, 1, 1, Abnt2},

    {"KEY_CAPSLOCK", 0, kHome, 1.75},
    {"KEY_A", 1.75, kHome},
    {"KEY_S", 2.75, kHome},
    {"KEY_D", 3.75, kHome},
    {"KEY_F", 4.75, kHome},
    {"KEY_G", 5.75, kHome},
    {"KEY_H", 6.75, kHome},
    {"KEY_J", 7.75, kHome},
    {"KEY_K", 8.75, kHome},
    {"KEY_L", 9.75, kHome},
    {"KEY_SEMICOLON", 10.75, kHome},
    {"KEY_QUOTATION_MARK", 11.75, kHome},
    {"KEY_ENTER", 12.75, kHome, 2.25, 1, Ansi},
    {"KEY_BACK_OBLIQUELINE1", 12.75, kHome, 1, 1, IsoLike},
    {"KEY_ENTER_EXT", 13.75, kHome, 1.25, 1, IsoLike},
    {"KEY_N4", kKeypad, kHome},
    {"KEY_N5", kKeypad + 1, kHome},
    {"KEY_N6", kKeypad + 2, kHome},
    {"KEY_K107", kKeypad + 3, kHome, 1, 1, Abnt2},

    {"KEY_LSHIFT", 0, kShift, 2.25, 1, Ansi},
    {"KEY_LSHIFT", 0, kShift, 1.25, 1, IsoLike},
    {"KEY_NONUS_BACK_OBLIQUELINE", 1.25, kShift, 1, 1, IsoLike},
    {"KEY_Z", 2.25, kShift},
    {"KEY_X", 3.25, kShift},
    {"KEY_C", 4.25, kShift},
    {"KEY_V", 5.25, kShift},
    {"KEY_B", 6.25, kShift},
    {"KEY_N", 7.25, kShift},
    {"KEY_M", 8.25, kShift},
    {"KEY_COMMA", 9.25, kShift},
    {"KEY_DOT", 10.25, kShift},
    {"KEY_OBLIQUELINE", 11.25, kShift},
    {"KEY_K56", 12.25, kShift, 1, 1, Abnt2},
    {"KEY_RSHIFT", 13.25, kShift, 1.75, 1, Abnt2},
    {"KEY_RSHIFT", 12.25, kShift, 2.75},
    {"KEY_UP", kNavigation + 1, kShift},
    {"KEY_N1", kKeypad, kShift},
    {"KEY_N2", kKeypad + 1, kShift},
    {"KEY_N3", kKeypad + 2, kShift},
    {"KEY_NENTER", kKeypad + 3, kShift, 1, 2},

    {"KEY_LCTRL", 0, kBottom, 1.25},
    {"KEY_LWIN", 1.25, kBottom, 1.25},
    {"KEY_LALT", 2.5, kBottom, 1.25},
    {"KEY_SPACE", 3.75, kBottom, 6.25},
    {"KEY_RALT", 10, kBottom},
    {"KEY_RWIN", 11, kBottom},
    {"KEY_FN", 12, kBottom},
    {"KEY_APP", 13, kBottom},
    {"KEY_RCTRL", 14, kBottom},
    {"KEY_LEFT", kNavigation, kBottom},
    {"KEY_DOWN", kNavigation + 1, kBottom},
    {"KEY_RIGHT", kNavigation + 2, kBottom},
    {"KEY_N0", kKeypad, kBottom, 2},
    {"KEY_NDOT", kKeypad + 2, kBottom},
};

} // namespace

QSizeF size() {
    return {kKeypad + 4, kBottom + 1};
}

std::optional<QRectF> keyPlace(std::string_view element, KeyboardForm form) {
    const unsigned bit = 1u << unsigned(form);
    for (const Place& place : kPlaces) {
        if (place.element == element && (place.forms & bit))
            return QRectF(place.x, place.y, place.w, place.h);
    }
    return std::nullopt;
}

std::array<QRectF, 4> lampCells() {
    std::array<QRectF, 4> cells;
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = QRectF(kKeypad + qreal(i), kFunction, 1, 1);
    return cells;
}

QRectF markPlace() {
    return {5.25, kExtra, kNavigation - 5.5, 1};
}

} // namespace kovrant::skins::keyboard_body
