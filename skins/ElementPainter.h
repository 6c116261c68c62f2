#pragma once

#include "PageSpec.h"

class QPainter;

namespace kovrant::skins {

// Draws one element's art as it looks in one state; the engine copies it out of the
// page image of that state. Captions are not drawn: the program writes them.
void paintElement(QPainter& painter, const Element& element, State state);

// Rounded surfaces shared by elements, panels and the extra pictures.
void paintSurface(QPainter& painter, QRectF rect, const QColor& fill, const QColor& edge,
                  qreal edgeWidth = 1.0, qreal radius = 6.0);
void paintGlyph(QPainter& painter, Glyph glyph, QRectF box, const QColor& colour);

} // namespace kovrant::skins
