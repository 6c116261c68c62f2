#pragma once

#include <QPointF>
#include <QRectF>

#include <span>

class QPainter;

namespace kovrant::skins {

// A callout line from a label's side of the picture to one of the mouse's buttons; from is
// in the painter's coordinates, on the edge of the box the mouse is fitted into.
struct Leader {
    int button;
    QPointF from;
};

// A top view of an eight-button mouse fitted into box; button 1..8 lit, 0 for none. The
// leaders are drawn on top and end on their buttons; the lit button's leader is lit too.
void paintMouse(QPainter& painter, QRectF box, int litButton, std::span<const Leader> leaders = {});

} // namespace kovrant::skins
