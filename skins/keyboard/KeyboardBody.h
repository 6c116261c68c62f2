#pragma once

#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace kovrant::skins {

// The physical forms one keyboard body takes. ABNT2 is ISO with a key left of the
// right Shift (and, where the keyboard has a key for it, a keypad "+" split in two).
enum class KeyboardForm { Ansi, Iso, Abnt2 };

// Sets of forms a key exists in.
namespace forms {
constexpr unsigned Ansi = 1u << unsigned(KeyboardForm::Ansi);
constexpr unsigned Iso = 1u << unsigned(KeyboardForm::Iso);
constexpr unsigned Abnt2 = 1u << unsigned(KeyboardForm::Abnt2);
constexpr unsigned IsoLike = Iso | Abnt2;
constexpr unsigned All = Ansi | IsoLike;
} // namespace forms

// A rectangle in key units (1 = the pitch of a letter key).
struct UnitRect {
    qreal x;
    qreal y;
    qreal w = 1;
    qreal h = 1;

    constexpr UnitRect translated(qreal dx, qreal dy) const { return {x + dx, y + dy, w, h}; }
    QRectF rect() const { return {x, y, w, h}; }
};

// Where an element lies on the forms that have it. A key listed twice differs between
// forms; the first entry whose forms match counts.
struct KeyPlace {
    std::string_view element;
    UnitRect place;
    unsigned forms = forms::All;
};

// The case round the keys, in key units: only pictures of the whole keyboard show it; the
// skins lie inside it over the keys. A light bar runs along the front edge.
struct KeyboardCase {
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;
    bool lightBar = false;
};

// One keyboard body in key units: the typing block every keyboard shares (function row,
// main block, navigation block, keypad) at an offset, with the family's own keys round
// it, its lamps, its LEDs and its maker's mark.
struct KeyboardBody {
    // The family's keys outside the typing block, and block keys it places otherwise;
    // they are looked up before the block.
    std::span<const KeyPlace> ownKeys;
    qreal blockX;
    qreal blockY;
    QSizeF size;
    // Lights that are elements of exactly their own rectangle, not keys: the four lock
    // lamps in the order of the indicator elements (Num Lock, Caps Lock, Scroll Lock,
    // Windows lock), each given by the key cell it sits in, and the family's LEDs, each a
    // strip across the middle of its span.
    std::array<UnitRect, 4> lampCells;
    std::span<const KeyPlace> leds;
    UnitRect mark;
    KeyboardCase keyboardCase = {};

    // Where a key element lies on a body of that form; none when that form lacks the key.
    // "KEY_ENTER" is the upper part of a two-row Enter on ISO forms, "KEY_ENTER_EXT" its
    // lower part.
    std::optional<QRectF> keyPlace(std::string_view element, KeyboardForm form) const;
    // The LED of that element; none for a name that is not one of the body's LEDs.
    const KeyPlace* led(std::string_view element) const;
};

// The typing block's size in key units.
QSizeF typingBlockSize();

} // namespace kovrant::skins
