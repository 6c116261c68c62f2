#pragma once

#include <QStringList>

namespace kovrant {
class TSkinButton;
}

namespace kovrant::skins {

// What keeps a button's caption from showing whole as the engine lays it out: cut short
// (elided on one line, or wrapped past the bottom of its text rectangle), glyphs cut off at
// the top or bottom of the text rectangle, characters that no installed font draws (shown
// as boxes), letters of a non-Latin script that the caption font lacks. One line per
// fault; empty when the caption shows whole.
QStringList captionFaults(const TSkinButton& button);

} // namespace kovrant::skins
