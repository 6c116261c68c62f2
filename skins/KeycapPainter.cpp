/*
 * Draws keycaps for skin pages. Each cap is a rounded top built from one or more face rectangles,
 * filled and edged by state, with a one-line legend laid out left to right: base, Shift character
 * and drawn symbol, then an alt character flush right. paintKeycap and paintKeycapMask both get
 * the shape from capOutline and the text from paintLegend. paintLegend first calls fitLegend,
 * which shrinks the font and then drops legend parts until measure reports a width that fits.
 * Symbols are vector art from paintSymbol, and measure counts their width through the same
 * symbolWidth, so layout and drawing agree.
 */
#include "KeycapPainter.h"

#include "skin/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kovrant::skins {

namespace {

// The floor fitLegend shrinks to before it starts shortening the legend instead.
constexpr qreal kSmallestLegend = 6;
// Inside the cap's edge, so that hover and selection edges never take a tint.
constexpr qreal kMaskInset = 2.5;

// The colours and edge width for one cap state. text serves the base, Shift character and symbol;
// second serves the alt character at the right end.
struct CapLook {
    QColor fill;
    QColor edge;
    qreal edgeWidth;
    QColor text;
    QColor second;
};

// Over and Down switch to the accent edge and white text, and Down also widens the edge to 2.
// Every state not listed takes the resting look.
CapLook keyLook(State state) {
    switch (state) {
    case State::Over:
        return {theme::kFaceOver, theme::kAccent, 1.0, Qt::white, theme::kAccent};
    case State::Down:
        return {theme::kFaceDown, theme::kAccent, 2.0, Qt::white, QColor(0x9C, 0xCB, 0xFF)};
    case State::Disable:
        return {theme::kFaceDisabled, theme::kEdgeDisabled, 1.0, theme::kGlyphDisabled,
                theme::kGlyphDisabled};
    default:
        return {theme::kFace, theme::kFaceEdge, 1.0, theme::kGlyph, theme::kAccent};
    }
}

// A lit key keeps its top in every state: the program's tint mixes into it alike.
CapLook litKeyLook(State state) {
    // Starts from the resting look; only the edge changes, to a dim accent at 1.5 on hover and a
    // full accent at 2 when down.
    CapLook look{theme::kFace, theme::kFaceEdge, 1.0, theme::kGlyph, theme::kAccent};
    if (state == State::Over) {
        look.edge = theme::kAccentDim;
        look.edgeWidth = 1.5;
    } else if (state == State::Down) {
        look.edge = theme::kAccent;
        look.edgeWidth = 2.0;
    }
    return look;
}

// Each face is inset and the faces are united, so a two-face Enter becomes one outline with no
// seam between its rectangles. The radius shrinks by half the inset and never goes below 0: radius
// 4 with the mask inset 2.5 gives 2.75.
QPainterPath capOutline(const Keycap& keycap, qreal inset) {
    QPainterPath outline;
    const qreal radius = std::max<qreal>(0.0, keycap.radius - inset / 2);
    for (const QRectF& face : keycap.faces) {
        QPainterPath part;
        part.addRoundedRect(face.adjusted(inset, inset, -inset, -inset), radius, radius);
        outline = outline.united(part);
    }
    return outline;
}

QFont legendFont(qreal pixelSize) {
    QFont font;
    font.setFamilies(legendFontFamilies());
    // Rounded to whole pixels, at least 1. Because of this, fitLegend's half-pixel steps reach the
    // same font twice: 9 and 8.5 both give 9, and 8 and 7.5 both give 8.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Signs made of two shapes side by side take a wider box: double triangles, speaker and cross,
// pause bars, and the two arrows of Swap. At size 10 that is 13 pixels against 9 for the rest.
qreal symbolWidth(KeySymbol symbol, qreal size) {
    switch (symbol) {
    case KeySymbol::None:
        return 0;
    case KeySymbol::Previous:
    case KeySymbol::PlayPause:
    case KeySymbol::Next:
    case KeySymbol::Mute:
    case KeySymbol::Swap:
        return size * 1.3;
    default:
        return size * 0.9;
    }
}

// The base sits height behind the tip, to the left when pointsRight. For example, tip (10,5) with
// height 4 and half-width 3 gives (10,5), (6,2) and (6,8).
QPolygonF triangle(QPointF tip, qreal height, qreal halfWidth, bool pointsRight) {
    const qreal back = pointsRight ? -height : height;
    return {tip, tip + QPointF(back, -halfWidth), tip + QPointF(back, halfWidth)};
}

// Draws the symbol in a box of its width and the legend's height, centred on centreY.
void paintSymbol(QPainter& painter, KeySymbol symbol, qreal left, qreal centreY, qreal size,
                 const QColor& colour) {
    // h is 0.8 of the legend size, and every shape is placed relative to c, the centre of a box of
    // width w.
    const qreal w = symbolWidth(symbol, size);
    const qreal h = size * 0.8;
    const QPointF c(left + w / 2, centreY);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with size but never drops below a pixel: size 9 gives 1 and size 18 gives
    // 2.
    painter.setPen(
        QPen(colour, std::max(1.0, size / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // One up-pointing arrow rotated about the centre. With y pointing down, rotate turns
    // clockwise, so 90 points right, 180 down and 270 left.
    const auto arrow = [&](qreal angle) {
        painter.save();
        painter.translate(c);
        painter.rotate(angle);
        // Pointing up at angle 0.
        painter.drawLine(QPointF(0, h / 2), QPointF(0, -h / 2));
        painter.drawPolyline(
            QPolygonF{QPointF(-h / 3, -h / 6), QPointF(0, -h / 2), QPointF(h / 3, -h / 6)});
        painter.restore();
    };
    switch (symbol) {
    case KeySymbol::ArrowUp:
        arrow(0);
        break;
    case KeySymbol::ArrowRight:
        arrow(90);
        break;
    case KeySymbol::ArrowDown:
        arrow(180);
        break;
    case KeySymbol::ArrowLeft:
        arrow(270);
        break;
    case KeySymbol::Padlock: {
        // The shackle is the upper half of an arc whose box spans from 0.5h above c to 0.3h below
        // it. Its ends lie at c.y - 0.1h, where the two legs start and drop to the body's top at
        // c.y - 0.05h.
        const QRectF body(c.x() - h * 0.4, c.y() - h * 0.05, h * 0.8, h * 0.55);
        painter.drawArc(QRectF(c.x() - h * 0.25, c.y() - h * 0.5, h * 0.5, h * 0.8), 0, 180 * 16);
        painter.drawLine(QPointF(c.x() - h * 0.25, c.y() - h * 0.1),
                         QPointF(c.x() - h * 0.25, body.top()));
        painter.drawLine(QPointF(c.x() + h * 0.25, c.y() - h * 0.1),
                         QPointF(c.x() + h * 0.25, body.top()));
        // The brush is set only after the arc and legs are drawn, so only the body gets filled.
        painter.setBrush(colour);
        painter.drawRoundedRect(body, 1, 1);
        break;
    }
    case KeySymbol::Light:
        // A sun: a circle of radius 0.2h with eight rays, one every 45 degrees, running from 0.33h
        // to 0.5h out.
        painter.drawEllipse(c, h * 0.2, h * 0.2);
        for (int ray = 0; ray < 8; ++ray) {
            QTransform turn;
            turn.rotate(ray * 45.0);
            painter.drawLine(c + turn.map(QPointF(0, h * 0.33)), c + turn.map(QPointF(0, h * 0.5)));
        }
        break;
    case KeySymbol::Mute: {
        // A filled speaker in the left 45% of the box, then a cross drawn as two lines in its
        // right part.
        const qreal x = c.x() - w / 2;
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF{{x, c.y() - h * 0.15},
                                      {x + w * 0.2, c.y() - h * 0.15},
                                      {x + w * 0.45, c.y() - h * 0.45},
                                      {x + w * 0.45, c.y() + h * 0.45},
                                      {x + w * 0.2, c.y() + h * 0.15},
                                      {x, c.y() + h * 0.15}});
        painter.drawLine(QPointF(x + w * 0.62, c.y() - h * 0.22),
                         QPointF(x + w * 0.98, c.y() + h * 0.22));
        painter.drawLine(QPointF(x + w * 0.62, c.y() + h * 0.22),
                         QPointF(x + w * 0.98, c.y() - h * 0.22));
        break;
    }
    case KeySymbol::Previous:
    case KeySymbol::Next: {
        // Two filled triangles and a bar. With tri at 0.38w and bar at 0.12w, they take 0.88w of
        // the box. Next puts the triangles first, tip to back, with the bar at their tip; Previous
        // mirrors this with the bar at the left.
        const bool right = symbol == KeySymbol::Next;
        const qreal x = c.x() - w / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        const qreal tri = w * 0.38;
        const qreal bar = std::max(1.0, w * 0.12);
        if (right) {
            painter.drawPolygon(triangle({x + tri, c.y()}, tri, h * 0.4, true));
            painter.drawPolygon(triangle({x + 2 * tri, c.y()}, tri, h * 0.4, true));
            painter.drawRect(QRectF(x + 2 * tri, c.y() - h * 0.4, bar, h * 0.8));
        } else {
            painter.drawRect(QRectF(x, c.y() - h * 0.4, bar, h * 0.8));
            painter.drawPolygon(triangle({x + bar, c.y()}, tri, h * 0.4, false));
            painter.drawPolygon(triangle({x + bar + tri, c.y()}, tri, h * 0.4, false));
        }
        break;
    }
    case KeySymbol::PlayPause: {
        const qreal x = c.x() - w / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // A triangle over the left half of the box, then two pause bars, one starting at 0.62w and
        // one centred at 0.88w.
        painter.drawPolygon(triangle({x + w * 0.5, c.y()}, w * 0.5, h * 0.4, true));
        const qreal bar = std::max(1.0, w * 0.12);
        painter.drawRect(QRectF(x + w * 0.62, c.y() - h * 0.4, bar, h * 0.8));
        painter.drawRect(QRectF(x + w * 0.88 - bar / 2, c.y() - h * 0.4, bar, h * 0.8));
        break;
    }
    case KeySymbol::Stop:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRect(QRectF(c.x() - h * 0.32, c.y() - h * 0.32, h * 0.64, h * 0.64));
        break;
    case KeySymbol::Cycle: {
        // Three quarters of a circle, the arrow head at its open end.
        const qreal r = h * 0.38;
        // Qt arcs are given in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at the top and running 270 degrees leaves the top-right quarter open, and the
        // head sits at the top pointing right.
        painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 * 16, 270 * 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(triangle({c.x() + h * 0.12, c.y() - r}, h * 0.26, h * 0.2, true));
        break;
    }
    case KeySymbol::Power: {
        const qreal r = h * 0.38;
        // Running from 120 degrees through 300 leaves a 60-degree gap centred on the top. The stem
        // rises through that gap, from the centre to 0.5h above it.
        painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 120 * 16, 300 * 16);
        painter.drawLine(QPointF(c.x(), c.y() - h * 0.5), QPointF(c.x(), c.y()));
        break;
    }
    case KeySymbol::Home: {
        const qreal s = h * 0.45;
        // A roof from three points, then walls open at the top, starting below the roof line.
        painter.drawPolyline(QPolygonF{
            {c.x() - s, c.y() - s * 0.1}, {c.x(), c.y() - s}, {c.x() + s, c.y() - s * 0.1}});
        painter.drawPolyline(QPolygonF{{c.x() - s * 0.7, c.y() - s * 0.3},
                                       {c.x() - s * 0.7, c.y() + s},
                                       {c.x() + s * 0.7, c.y() + s},
                                       {c.x() + s * 0.7, c.y() - s * 0.3}});
        break;
    }
    case KeySymbol::Swap: {
        // An arrow to the right over one to the left.
        const qreal x = c.x() - w / 2;
        const qreal head = h * 0.22;
        // Two rows 0.2h above and below the centre; the top one points right.
        for (const auto& [y, right] :
             {std::pair{c.y() - h * 0.2, true}, {c.y() + h * 0.2, false}}) {
            painter.drawLine(QPointF(x + w * 0.1, y), QPointF(x + w * 0.9, y));
            const qreal tip = right ? x + w * 0.9 : x + w * 0.1;
            const qreal back = right ? -head : head;
            painter.drawPolyline(
                QPolygonF{{tip + back, y - head}, {tip, y}, {tip + back, y + head}});
        }
        break;
    }
    case KeySymbol::Note: {
        // A quaver: the head low at the left, its stem and flag.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The pen was cleared for the filled head, so a round-capped pen is set again for the stem
        // and flag.
        const QPointF head(c.x() - h * 0.15, c.y() + h * 0.28);
        painter.drawEllipse(head, h * 0.17, h * 0.13);
        painter.setPen(QPen(colour, std::max(1.0, size / 9), Qt::SolidLine, Qt::RoundCap));
        const qreal stem = head.x() + h * 0.16;
        painter.drawLine(QPointF(stem, head.y()), QPointF(stem, c.y() - h * 0.45));
        painter.drawLine(QPointF(stem, c.y() - h * 0.45),
                         QPointF(stem + h * 0.25, c.y() - h * 0.2));
        break;
    }
    case KeySymbol::None:
        break;
    }
    painter.restore();
}

// The widths of the legend's parts at that size, and their sum with the gaps.
struct LegendSpan {
    qreal base = 0;
    qreal shifted = 0;
    qreal symbol = 0;
    qreal alt = 0;
    qreal gap = 0;
    qreal total = 0;
};

// The gap between parts is 0.35 of the size, and parts of zero width take neither width nor a gap.
// For example, at size 10 with base 8, shifted 6, no symbol and alt 7: three parts give 21, plus
// two gaps of 3.5, plus the extra alt gap of 3.5, for 31.5.
LegendSpan measure(const Legend& legend, qreal size) {
    const QFontMetricsF metrics(legendFont(size));
    LegendSpan span;
    span.gap = size * 0.35;
    span.base = metrics.horizontalAdvance(legend.base);
    span.shifted = legend.shifted.isEmpty() ? 0 : metrics.horizontalAdvance(legend.shifted);
    span.symbol = symbolWidth(legend.symbol, size);
    span.alt = legend.alt.isEmpty() ? 0 : metrics.horizontalAdvance(legend.alt);
    int parts = 0;
    for (const qreal part : {span.base, span.shifted, span.symbol, span.alt}) {
        if (part > 0) {
            span.total += part;
            ++parts;
        }
    }
    // The second-script character stands apart at the right end.
    span.total += span.gap * std::max(0, parts - 1) + (span.alt > 0 ? span.gap : 0);
    return span;
}

} // namespace

QStringList legendFontFamilies() {
    return {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK KR")};
}

// Each candidate starts again at the full pixelSize. The last candidate keeps only the symbol and
// drops struck. If the symbol is None, that candidate measures 0 and so fits any zone whose width
// is not negative.
LegendFit fitLegend(const Legend& whole, qreal width, qreal pixelSize) {
    // On a key too small for all of it, the legend loses the Shift character first, then
    // the second script's, then the sign beside its name; a sign alone stays as long as it
    // fits.
    const Legend shorter[] = {whole,
                              {whole.base, {}, whole.alt, whole.symbol, whole.struck},
                              {whole.base, {}, {}, whole.symbol, whole.struck},
                              {whole.base, {}, {}, KeySymbol::None, whole.struck},
                              {{}, {}, {}, whole.symbol}};
    for (const Legend& candidate : shorter) {
        qreal size = pixelSize;
        // Shrinks in half-pixel steps until the legend fits or the size reaches 6. std::max lets a
        // start such as 6.3 land exactly on 6. The check after the loop decides whether this
        // candidate is kept.
        while (measure(candidate, size).total > width && size > kSmallestLegend)
            size = std::max(kSmallestLegend, size - 0.5);
        if (measure(candidate, size).total <= width)
            return {candidate, size};
    }
    // Reached only when even the symbol alone misses, for example a symbol in a zone narrower than
    // its width at 6 pixels. The result is then an empty legend and nothing is drawn.
    return {{}, pixelSize};
}

void paintLegend(QPainter& painter, const QRectF& zone, qreal pixelSize, const Legend& whole,
                 const QColor& text, const QColor& second) {
    const auto [legend, size] = fitLegend(whole, zone.width(), pixelSize);
    const LegendSpan span = measure(legend, size);
    const QFont font = legendFont(size);
    const QFontMetricsF metrics(font);
    const qreal centreY = zone.center().y();
    // Places the baseline so that the cap height is centred on the zone's middle.
    const qreal baseline = centreY + (metrics.capHeight()) / 2;
    painter.save();
    // What does not fit even at the smallest size stays on its own key.
    painter.setClipRect(zone.adjusted(-1, -zone.height(), 1, zone.height()), Qt::IntersectClip);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    qreal x = zone.left();
    if (!legend.base.isEmpty()) {
        painter.setPen(text);
        painter.drawText(QPointF(x, baseline), legend.base);
        if (legend.struck) {
            // The strike runs half the x-height above the baseline and one pixel past the text at
            // each end.
            const qreal middle = baseline - metrics.xHeight() / 2;
            painter.drawLine(QPointF(x - 1, middle), QPointF(x + span.base + 1, middle));
        }
        x += span.base + span.gap;
    }
    if (!legend.shifted.isEmpty()) {
        QColor dim = text;
        // The Shift character is drawn in the text colour at 184 of 255 alpha.
        dim.setAlpha(184);
        painter.setPen(dim);
        painter.drawText(QPointF(x, baseline), legend.shifted);
        x += span.shifted + span.gap;
    }
    if (legend.symbol != KeySymbol::None) {
        // A symbol alone stands in the middle of a narrow zone as a character would.
        const qreal left = legend.base.isEmpty() && legend.shifted.isEmpty()
                               ? zone.left() + std::max(0.0, (zone.width() - span.symbol) / 2)
                               : x;
        paintSymbol(painter, legend.symbol, left, centreY, size, text);
    }
    if (!legend.alt.isEmpty()) {
        painter.setPen(second);
        // Placed from the zone's right edge, not from x, so the alt character stays flush right
        // whatever precedes it.
        painter.drawText(QPointF(zone.right() - span.alt, baseline), legend.alt);
    }
    painter.restore();
}

void paintKeycap(QPainter& painter, const Element& element, State state) {
    // Elements without a keycap draw nothing.
    if (!element.keycap)
        return;
    const bool lit = element.look == Look::LitKey;
    // An unlit key is not drawn when hidden, but a lit key is drawn in every state, Hide included.
    if (state == State::Hide && !lit)
        return;
    const Keycap& cap = *element.keycap;
    const CapLook look = lit ? litKeyLook(state) : keyLook(state);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look.edge, look.edgeWidth));
    painter.setBrush(look.fill);
    // Insetting by half the edge width keeps the whole stroke inside the face rectangles.
    painter.drawPath(capOutline(cap, look.edgeWidth / 2));
    painter.restore();
    // Drawn after the restore; paintLegend sets its own render hints and clip.
    paintLegend(painter, cap.legendZone, cap.legendSize, cap.legend, look.text, look.second);
}

// The black shape is drawn without antialiasing, so the mask's edge is hard, and the 2.5 inset
// keeps it away from the cap's edge.
void paintKeycapMask(QPainter& painter, const Keycap& keycap) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(capOutline(keycap, kMaskInset));
    painter.restore();
    // With a pixel of the cap's own dark around each stroke, the legends stay legible on
    // any tint.
    for (const QPointF shift :
         {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1), QPointF(0, 0)}) {
        // Both colours are white, so the alt character is masked in the same way as the rest.
        paintLegend(painter, keycap.legendZone.translated(shift), keycap.legendSize, keycap.legend,
                    Qt::white, Qt::white);
    }
}

} // namespace kovrant::skins
