#pragma once

#include "PageSpec.h"

#include <QDir>
#include <QImage>
#include <QStringList>

#include <functional>

namespace kovrant::skins {

using ElementFilter = std::function<bool(const Element&)>;

// The whole page with every element (or those the filter keeps) in one state ("Hide":
// without the elements).
QImage renderState(const Page& page, State state, const ElementFilter& drawn = {});
// Black where tint buttons may recolour (the page's tint mask and its colour wells),
// white elsewhere.
QImage renderColourMask(const Page& page);
// Black inside the window outline, key colour (white) outside.
QImage renderWindowMask(const Page& page);

// Rectangles outside the page (absent elements: on it), duplicate names and captions that
// do not fit; empty when the page can be written.
QStringList checkPage(const Page& page, const QStringList& rows);

// Writes the definition file, its state images, masks and pictures below skinsFolder.
bool writePage(const Page& page, const QDir& skinsFolder);

} // namespace kovrant::skins
