#pragma once

#include <QRectF>

class QPainter;

namespace kovrant::skins {

// A top view of an eight-button mouse fitted into box; button 1..8 lit, 0 for none.
void paintMouse(QPainter& painter, QRectF box, int litButton);

} // namespace kovrant::skins
