#pragma once

#include <QRect>
#include <QString>

#include <vector>

namespace kovrant::skins {

// Signs drawn as art rather than typed: the legend fonts have no arrows, and media keys
// carry pictures.
enum class KeySymbol {
    None,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Padlock,
    Light,
    Mute,
    Previous,
    PlayPause,
    Next,
    Stop,
    Cycle, // the next of a set: a circle arrow
    Power, // light on and off
    Home,  // the browser's home page
    Swap,  // two keys that trade places
    Note,  // the media player
};

// What a keycap shows, on one line: from the left the key's character or name (struck
// through on a key that switches that key off), its character with Shift and its symbol;
// at the right end its character with AltGr or in the layout's second script.
struct Legend {
    QString base;
    QString shifted = {};
    QString alt = {};
    KeySymbol symbol = KeySymbol::None;
    bool struck = false;

    bool operator==(const Legend&) const = default;
};

// One keycap as a picture shows it, in page pixels.
struct Keycap {
    // The top of the cap: one rectangle, or two for the L of a two-row Enter.
    std::vector<QRectF> faces;
    qreal radius = 4;
    QRectF legendZone;
    qreal legendSize = 9; // pixels
    Legend legend;
    QRect captionRect; // where the program writes a Key's caption
};

} // namespace kovrant::skins
