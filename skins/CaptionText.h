#pragma once

#include "PageSpec.h"

#include <QFont>
#include <QStringList>

namespace kovrant::skins {

// The English table: row n is line n + 1 of the file.
QStringList readLanguageRows(const QString& path);

// The text an element shows in English: its row, else its sample.
QString captionText(const Caption& caption, const QStringList& rows);

// The font the program draws English captions in, at the caption's size (points at 96 dpi).
QFont captionFont(const Caption& caption);

// Whether the text fits the text rectangle with the engine's 4-pixel margin on each side.
bool captionFits(const Caption& caption, const QString& text, QRect textRect);

} // namespace kovrant::skins
