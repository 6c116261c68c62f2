#pragma once

#include "Keycap.h"
#include "PageSpec.h"

class QPainter;

namespace kovrant::skins {

// A Key or LitKey element's cap in one state.
void paintKeycap(QPainter& painter, const Element& element, State state);

// Into a tint mask: black over the cap's top inside its edge, its legends and a pixel
// around them left white so that a tint keeps them legible.
void paintKeycapMask(QPainter& painter, const Keycap& keycap);

// What of a legend a zone that wide shows on one line, and at which size: shrunk until it
// fits (no smaller than 6 pixels), and shortened where that is not enough.
struct LegendFit {
    Legend shown;
    qreal size;
};
LegendFit fitLegend(const Legend& legend, qreal width, qreal pixelSize);

// The legend on one line in the zone, as it fits.
void paintLegend(QPainter& painter, const QRectF& zone, qreal pixelSize, const Legend& legend,
                 const QColor& text, const QColor& second);

// The fonts legends are set in: Latin and Cyrillic, then Hangul.
QStringList legendFontFamilies();

} // namespace kovrant::skins
