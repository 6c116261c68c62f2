#pragma once

#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>
#include <string_view>

namespace kovrant::skins {

// The physical forms one keyboard body takes. ABNT2 is ISO with a key left of the
// right Shift and a keypad "+" split in two.
enum class KeyboardForm { Ansi, Iso, Abnt2 };

// The RV62's body in key units (1 = the pitch of a letter key): a row of extra keys over
// the function row, the main block, the navigation block and the keypad.
namespace keyboard_body {

QSizeF size();

// Where a key element lies on a body of that form; none when that form lacks the key.
// "KEY_ENTER" is the upper part of a two-row Enter on ISO forms, "KEY_ENTER_EXT" its
// lower part.
std::optional<QRectF> keyPlace(std::string_view element, KeyboardForm form);

// The cells of the four lock lamps over the keypad, in the order of the indicator elements
// (Num Lock, Caps Lock, Scroll Lock, Windows lock), and the place of the maker's mark.
std::array<QRectF, 4> lampCells();
QRectF markPlace();

} // namespace keyboard_body

} // namespace kovrant::skins
