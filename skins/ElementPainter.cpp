/*
 * Draws the art of page elements, one state at a time. paintElement sends keys to the keycap
 * painter, draws nothing else for Hide, and otherwise dispatches on the element's look to one
 * painter per look. Each painter takes its colours from faceFor and builds its shapes from
 * paintSurface, paintGlyph and paintChevron. The look painters run inside paintElement's save and
 * restore, so their pen, brush and clip settings do not carry over to the next element drawn on
 * the same image.
 */
#include "ElementPainter.h"

#include "KeycapPainter.h"
#include "skin/theme/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace kovrant::skins {

namespace {

// The colours of one state: the body fill, the outline colour and width, and the colour of marks,
// glyphs and chevrons drawn on top of the body.
struct Face {
    QColor fill;
    QColor edge;
    qreal edgeWidth;
    QColor glyph;
};

// Over and Down share the accent outline, and Down doubles its width to 2 px. Disable dims all
// four values. Normal and every other state, Hide included, fall through to the default face.
Face faceFor(State state) {
    switch (state) {
    case State::Over:
        return {theme::kFaceOver, theme::kAccent, 1.0, Qt::white};
    case State::Down:
        return {theme::kFaceDown, theme::kAccent, 2.0, Qt::white};
    case State::Disable:
        return {theme::kFaceDisabled, theme::kEdgeDisabled, 1.0, theme::kGlyphDisabled};
    default:
        return {theme::kFace, theme::kFaceEdge, 1.0, theme::kGlyph};
    }
}

// Moves each edge half a pixel inward, so a 1 px pen centred on the outline covers whole pixels
// inside the rect instead of straddling two: QRect(0, 0, 20, 10) becomes 0.5..19.5 by 0.5..9.5.
QRectF inner(QRect rect) {
    return QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
}

// Draws an open V. Its tip sits size/3 right of the centre, its two ends size/3 left and size/2
// above and below. The whole shape is then turned by angleDegrees, clockwise on screen: 90 points
// it down, -90 up and 180 left. Save and restore undo the translate, the rotate and the pen.
void paintChevron(QPainter& painter, QPointF centre, qreal size, qreal angleDegrees,
                  const QColor& colour) {
    painter.save();
    painter.translate(centre);
    painter.rotate(angleDegrees);
    painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Points right at angle 0.
    painter.drawPolyline(QPolygonF{{-size / 3, -size / 2}, {size / 3, 0}, {-size / 3, size / 2}});
    painter.restore();
}

// Layers the state's face, then the optional mark text in bold 13 px centred over the whole
// element rect, then the glyph.
void paintButton(QPainter& painter, const Element& element, State state) {
    const Face face = faceFor(state);
    paintSurface(painter, inner(element.rect), face.fill, face.edge, face.edgeWidth,
                 theme::kRadius);
    if (!element.mark.isEmpty()) {
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(13);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(face.glyph);
        painter.drawText(element.rect, Qt::AlignCenter, element.mark);
    }
    if (element.glyph == Glyph::None)
        return;
    // Glyph-only buttons centre it; a captioned button keeps it at its left end.
    const int side = std::min(element.rect.height(), 24);
    QRectF box(0, 0, side, side);
    if (element.caption.empty())
        box.moveCenter(QRectF(element.rect).center());
    else
        box.moveTopLeft(QPointF(element.rect.left() + 4,
                                element.rect.top() + (element.rect.height() - side) / 2.0));
    paintGlyph(painter, element.glyph, box.adjusted(4, 4, -4, -4), face.glyph);
}

// Unlike the other looks this draws the path directly, not through paintSurface.
void paintTab(QPainter& painter, const Element& element, State state) {
    const Face face = faceFor(state);
    const QRectF r = inner(element.rect);
    QPainterPath path;
    // The rounded rect is stretched down by the radius and clipped to the element. Its bottom edge
    // and lower corners fall outside the clip, so only the top corners appear rounded.
    path.addRoundedRect(r.adjusted(0, 0, 0, theme::kRadius), theme::kRadius, theme::kRadius);
    painter.save();
    painter.setClipRect(element.rect);
    painter.setPen(QPen(face.edge, 1.0));
    painter.setBrush(face.fill);
    painter.drawPath(path);
    painter.restore();
    // A 3 px bar along the bottom, 1 px in from each side, marks Down in the accent colour and
    // Over in its dim form. Normal and Disable get no bar.
    if (state == State::Down || state == State::Over) {
        const QColor bar = state == State::Down ? theme::kAccent : theme::kAccentDim;
        painter.fillRect(
            QRect(element.rect.left() + 1, element.rect.bottom() - 2, element.rect.width() - 2, 3),
            bar);
    }
}

// Draws the button face first, then a chevron strip running from just right of textRect to the
// element's right edge. A vertical divider, 5 px short of the strip's top and bottom, separates it
// from the text. The chevron at 90 degrees points down.
void paintDropDown(QPainter& painter, const Element& element, State state) {
    paintButton(painter, element, state);
    const QRect chevron(textRect(element).right() + 1, element.rect.top(),
                        element.rect.right() - textRect(element).right(), element.rect.height());
    painter.setPen(QPen(faceFor(state).edge, 1.0));
    painter.drawLine(chevron.left(), chevron.top() + 5, chevron.left(), chevron.bottom() - 5);
    paintChevron(painter, QRectF(chevron).center(), 9, 90, faceFor(state).glyph);
}

// The 16 px box sits 2 px in from the left, centred vertically. Only Down fills it with the accent
// and draws a tick in the field colour. The tick's points are offsets from the box's top-left
// corner.
void paintCheck(QPainter& painter, const Element& element, State state) {
    const int side = 16;
    const QRectF box(element.rect.left() + 2,
                     element.rect.top() + (element.rect.height() - side) / 2.0, side, side);
    const Face face = faceFor(state);
    const QColor fill = state == State::Down      ? theme::kAccent
                        : state == State::Disable ? theme::kFaceDisabled
                                                  : theme::kField;
    paintSurface(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), fill, face.edge, 1.5, 3);
    if (state == State::Down) {
        painter.setPen(QPen(theme::kField, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF{box.topLeft() + QPointF(4, 8.5),
                                       box.topLeft() + QPointF(7, 11.5),
                                       box.topLeft() + QPointF(12.5, 5)});
    }
}

void paintRadio(QPainter& painter, const Element& element, State state) {
    const Face face = faceFor(state);
    // The ring is the element's shorter side less 2 px, centred in the element. The 0.75 px inset
    // keeps the 1.5 px pen inside the ring. Down adds a dot of radius 0.26 of that side, so a 16
    // px element gets 0.26 × 14 ≈ 3.6 px.
    const qreal side = std::min(element.rect.width(), element.rect.height()) - 2;
    QRectF ring(0, 0, side, side);
    ring.moveCenter(QRectF(element.rect).center());
    const QColor fill = state == State::Disable ? theme::kFaceDisabled : theme::kField;
    painter.setPen(QPen(face.edge, 1.5));
    painter.setBrush(fill);
    painter.drawEllipse(ring.adjusted(0.75, 0.75, -0.75, -0.75));
    if (state == State::Down) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::kAccent);
        painter.drawEllipse(ring.center(), side * 0.26, side * 0.26);
    }
}

void paintSwatch(QPainter& painter, const Element& element, State state) {
    const Face face = faceFor(state);
    paintSurface(painter, inner(element.rect), face.fill, face.edge, face.edgeWidth,
                 theme::kRadius);
    // The textRect part is filled as a flat well over the button face. A disabled well takes a
    // fixed grey instead of kWell.
    const QColor well = state == State::Disable ? QColor(0x5A, 0x60, 0x6C) : theme::kWell;
    painter.fillRect(textRect(element), well);
}

void paintSlider(QPainter& painter, const Element& element, State state) {
    const QRect r = element.rect;
    // A slider is vertical only when it is taller than wide. The 6 px groove runs its full length
    // with 1 px clear at each end and is centred across it. A radius of half the groove width
    // makes both ends fully round.
    const bool vertical = r.height() > r.width();
    constexpr int kGroove = 6;
    QRectF groove =
        vertical
            ? QRectF(r.center().x() - kGroove / 2.0 + 0.5, r.top() + 1, kGroove, r.height() - 2)
            : QRectF(r.left() + 1, r.center().y() - kGroove / 2.0 + 0.5, r.width() - 2, kGroove);
    QColor fill = theme::kTrack;
    QColor edge = theme::kFaceEdge;
    switch (state) {
    case State::Over:
        fill = QColor(0x3B, 0x43, 0x56);
        edge = theme::kAccentDim;
        break;
    case State::Down:
        // The engine copies the filled part of the track out of this image.
        fill = theme::kAccent;
        edge = theme::kAccent;
        break;
    case State::Disable:
        fill = theme::kFaceDisabled;
        edge = theme::kEdgeDisabled;
        break;
    default:
        break;
    }
    paintSurface(painter, groove, fill, edge, 1.0, kGroove / 2.0);
}

void paintSpin(QPainter& painter, const Element& element, State state) {
    constexpr int kArrows = 16;
    const QRect r = element.rect;
    // The right 16 px hold the arrows and take the state's face. The rest is a value field drawn
    // the same in every state.
    const QRect value = r.adjusted(0, 0, -kArrows, 0);
    paintSurface(painter, inner(value), theme::kField, theme::kFaceEdge, 1.0, 3);
    const QRect arrows(value.right() + 1, r.top(), kArrows, r.height());
    const Face face = faceFor(state);
    paintSurface(painter, inner(arrows), face.fill, face.edge, face.edgeWidth, 3);
    // Each arrow gets half the element's height: the upper one points up at -90 degrees, the lower
    // one down at 90.
    const QRectF up(arrows.left(), arrows.top(), kArrows, r.height() / 2.0);
    const QRectF down = up.translated(0, r.height() / 2.0);
    paintChevron(painter, up.center(), 7, -90, face.glyph);
    paintChevron(painter, down.center(), 7, 90, face.glyph);
}

void paintPercent(QPainter& painter, const Element& element, State state) {
    const QRectF r = inner(element.rect);
    if (state == State::Normal) {
        paintSurface(painter, r, theme::kField, theme::kFaceEdge, 1.0, 4);
        return;
    }
    // Over is the bar above the threshold, Down the bar below it.
    const QColor bar = state == State::Over ? theme::kAccentDim : QColor(0x1A, 0x4A, 0x80);
    paintSurface(painter, r, bar, theme::kAccent, 1.0, 4);
}

void paintField(QPainter& painter, const Element& element) {
    paintSurface(painter, inner(element.rect), theme::kField, theme::kFaceEdge, 1.0, 4);
}

} // namespace

// Adds an inset of edgeWidth / 2 − 0.5 on each side, so the stroke stays inside the rect. A 1 px
// edge adds no inset, since the half pixel is already taken off by inner; a 2 px edge adds 0.5 px
// and a 1.5 px edge 0.25 px.
void paintSurface(QPainter& painter, QRectF rect, const QColor& fill, const QColor& edge,
                  qreal edgeWidth, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, edgeWidth));
    painter.setBrush(fill);
    const qreal half = edgeWidth / 2.0 - 0.5;
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
    painter.restore();
}

// Each glyph is laid out around the centre of box. s is the shorter side of box and h is half of
// it, so every coordinate below is a multiple of h. Strokes use a 2 px round-capped pen in colour.
// Logo ignores colour and fills in the accent instead.
void paintGlyph(QPainter& painter, Glyph glyph, QRectF box, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    const qreal s = std::min(box.width(), box.height());
    const qreal h = s / 2.0;
    switch (glyph) {
    case Glyph::Minimise:
        painter.drawLine(QPointF(c.x() - h, c.y() + h / 2), QPointF(c.x() + h, c.y() + h / 2));
        break;
    case Glyph::Close:
        painter.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
        painter.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
        break;
    case Glyph::Help: {
        QPainterPath hook;
        hook.moveTo(c + QPointF(-h * 0.6, -h * 0.4));
        hook.cubicTo(c + QPointF(-h * 0.6, -h * 1.1), c + QPointF(h * 0.7, -h * 1.1),
                     c + QPointF(h * 0.6, -h * 0.4));
        hook.cubicTo(c + QPointF(h * 0.5, 0), c + QPointF(0, 0), c + QPointF(0, h * 0.35));
        painter.drawPath(hook);
        painter.setBrush(colour);
        painter.drawEllipse(c + QPointF(0, h * 0.85), 1.2, 1.2);
        break;
    }
    case Glyph::Globe:
        painter.drawEllipse(c, h, h);
        painter.drawEllipse(c, h * 0.45, h);
        painter.drawLine(c + QPointF(-h, 0), c + QPointF(h, 0));
        break;
    case Glyph::ChevronLeft:
        paintChevron(painter, c, s, 180, colour);
        break;
    case Glyph::ChevronRight:
        paintChevron(painter, c, s, 0, colour);
        break;
    case Glyph::Folder: {
        QPainterPath folder;
        folder.moveTo(c + QPointF(-h, h * 0.7));
        folder.lineTo(c + QPointF(-h, -h * 0.7));
        folder.lineTo(c + QPointF(-h * 0.2, -h * 0.7));
        folder.lineTo(c + QPointF(0, -h * 0.4));
        folder.lineTo(c + QPointF(h, -h * 0.4));
        folder.lineTo(c + QPointF(h, h * 0.7));
        folder.closeSubpath();
        painter.drawPath(folder);
        break;
    }
    case Glyph::Plus:
        painter.drawLine(c + QPointF(-h, 0), c + QPointF(h, 0));
        painter.drawLine(c + QPointF(0, -h), c + QPointF(0, h));
        break;
    case Glyph::Update:
        painter.drawLine(c + QPointF(0, -h), c + QPointF(0, h * 0.4));
        painter.drawPolyline(
            QPolygonF{c + QPointF(-h * 0.5, 0), c + QPointF(0, h * 0.45), c + QPointF(h * 0.5, 0)});
        painter.drawLine(c + QPointF(-h, h), c + QPointF(h, h));
        break;
    case Glyph::Logo: {
        QPainterPath mark;
        mark.moveTo(c + QPointF(-h, -h * 0.75));
        mark.lineTo(c + QPointF(-h * 0.55, -h * 0.75));
        mark.lineTo(c + QPointF(0, h * 0.45));
        mark.lineTo(c + QPointF(h * 0.55, -h * 0.75));
        mark.lineTo(c + QPointF(h, -h * 0.75));
        mark.lineTo(c + QPointF(h * 0.25, h));
        mark.lineTo(c + QPointF(-h * 0.25, h));
        mark.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::kAccent);
        painter.drawPath(mark);
        break;
    }
    case Glyph::Menu:
        for (const qreal y : {-h * 0.7, 0.0, h * 0.7})
            painter.drawLine(c + QPointF(-h, y), c + QPointF(h, y));
        break;
    case Glyph::Pips1:
    case Glyph::Pips2:
    case Glyph::Pips3: {
        // This relies on Pips1, Pips2 and Pips3 being consecutive enumerators. Pips3 gives count
        // 3, with dots at −0.8h, 0 and 0.8h across the centre.
        const int count = 1 + int(glyph) - int(Glyph::Pips1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (int i = 0; i < count; ++i)
            painter.drawEllipse(c + QPointF((i - (count - 1) / 2.0) * h * 0.8, 0), 2.2, 2.2);
        break;
    }
    case Glyph::ChevronUp:
        paintChevron(painter, c, s, -90, colour);
        break;
    case Glyph::ChevronDown:
        paintChevron(painter, c, s, 90, colour);
        break;
    case Glyph::Grid:
        // Four squares of side 0.9h, starting at −h and at 0.1h on each axis, which leaves a 0.2h
        // gap between them.
        for (const QPointF corner :
             {QPointF(-1, -1), QPointF(0.1, -1), QPointF(-1, 0.1), QPointF(0.1, 0.1)})
            painter.drawRect(QRectF(c + corner * h, QSizeF(h * 0.9, h * 0.9)));
        break;
    case Glyph::Sliders:
        for (const qreal y : {-h * 0.7, 0.0, h * 0.7}) {
            painter.drawLine(c + QPointF(-h, y), c + QPointF(h, y));
            // Each knob sits at x = 0.9·y, so the three knobs step from upper left (−0.63h) to
            // lower right (0.63h).
            painter.drawEllipse(c + QPointF(y * 0.9, y), 2, 2);
        }
        break;
    case Glyph::Upload:
        painter.drawLine(c + QPointF(0, h * 0.45), c + QPointF(0, -h));
        painter.drawPolyline(QPolygonF{c + QPointF(-h * 0.5, -h * 0.5), c + QPointF(0, -h),
                                       c + QPointF(h * 0.5, -h * 0.5)});
        painter.drawLine(c + QPointF(-h, h), c + QPointF(h, h));
        break;
    case Glyph::Keyboard:
        painter.drawRoundedRect(QRectF(c.x() - h, c.y() - h * 0.55, s, h * 1.1), 2, 2);
        for (int i = -2; i <= 2; ++i) {
            painter.drawPoint(c + QPointF(i * h * 0.35, -h * 0.15));
            painter.drawPoint(c + QPointF(i * h * 0.35, h * 0.2));
        }
        break;
    case Glyph::TurnLeft:
    case Glyph::TurnRight: {
        // Three quarters of a circle, the head at its open end.
        const bool clockwise = glyph == Glyph::TurnRight;
        const QRectF ring(c.x() - h * 0.8, c.y() - h * 0.8, h * 1.6, h * 1.6);
        // Angles are in sixteenths of a degree. The arc spans 270 degrees: TurnRight starts at 9
        // o'clock and runs clockwise, TurnLeft starts at 3 o'clock and runs counter-clockwise.
        painter.drawArc(ring, clockwise ? 180 * 16 : 0, clockwise ? -270 * 16 : 270 * 16);
        const QPointF end = clockwise ? c + QPointF(0, h * 0.8) : c + QPointF(0, h * 0.8);
        const qreal back = clockwise ? h * 0.45 : -h * 0.45;
        painter.drawPolyline(
            QPolygonF{end + QPointF(back, -h * 0.4), end, end + QPointF(back, h * 0.4)});
        break;
    }
    case Glyph::Mouse:
        painter.drawRoundedRect(QRectF(c.x() - h * 0.6, c.y() - h, h * 1.2, s), h * 0.6, h * 0.6);
        painter.drawLine(c + QPointF(0, -h), c + QPointF(0, -h * 0.35));
        break;
    case Glyph::MousePad:
        painter.drawRoundedRect(QRectF(c.x() - h, c.y() - h * 0.6, s, h * 1.2), 3, 3);
        painter.drawEllipse(c + QPointF(h * 0.35, 0), h * 0.25, h * 0.35);
        break;
    case Glyph::Headset:
        painter.drawArc(QRectF(c.x() - h * 0.8, c.y() - h, h * 1.6, h * 1.6), 0, 180 * 16);
        painter.drawRoundedRect(QRectF(c.x() - h, c.y() - h * 0.1, h * 0.5, h), 2, 2);
        painter.drawRoundedRect(QRectF(c.x() + h * 0.5, c.y() - h * 0.1, h * 0.5, h), 2, 2);
        break;
    case Glyph::Speaker:
        painter.drawRoundedRect(QRectF(c.x() - h * 0.65, c.y() - h, h * 1.3, s), 2, 2);
        painter.drawEllipse(c + QPointF(0, h * 0.3), h * 0.4, h * 0.4);
        painter.drawEllipse(c + QPointF(0, -h * 0.55), h * 0.15, h * 0.15);
        break;
    case Glyph::Chassis:
        painter.drawRect(QRectF(c.x() - h * 0.6, c.y() - h, h * 1.2, s));
        painter.drawLine(c + QPointF(-h * 0.3, -h * 0.55), c + QPointF(h * 0.3, -h * 0.55));
        painter.drawEllipse(c + QPointF(0, h * 0.4), h * 0.2, h * 0.2);
        break;
    case Glyph::Fan:
        painter.drawEllipse(c, h, h);
        // Three spokes, 120 degrees apart, each running from the centre to 0.75h, with the first
        // pointing straight up.
        for (const qreal angle : {0.0, 120.0, 240.0}) {
            QTransform turn;
            turn.rotate(angle);
            painter.drawLine(c, c + turn.map(QPointF(0, -h * 0.75)));
        }
        break;
    case Glyph::Hub:
        painter.drawRect(QRectF(c.x() - h * 0.4, c.y() - h * 0.4, h * 0.8, h * 0.8));
        painter.drawLine(c + QPointF(-h, 0), c + QPointF(-h * 0.4, 0));
        painter.drawLine(c + QPointF(h * 0.4, 0), c + QPointF(h, 0));
        painter.drawLine(c + QPointF(0, -h), c + QPointF(0, -h * 0.4));
        painter.drawLine(c + QPointF(0, h * 0.4), c + QPointF(0, h));
        break;
    case Glyph::Monitor:
        painter.drawRoundedRect(QRectF(c.x() - h, c.y() - h * 0.8, s, h * 1.3), 2, 2);
        painter.drawLine(c + QPointF(0, h * 0.5), c + QPointF(0, h * 0.85));
        painter.drawLine(c + QPointF(-h * 0.5, h * 0.9), c + QPointF(h * 0.5, h * 0.9));
        break;
    case Glyph::None:
        break;
    }
    painter.restore();
}

void paintElement(QPainter& painter, const Element& element, State state) {
    // A lit key stays on the page where the program hides it: its tint still shows.
    if (element.look == Look::Key || element.look == Look::LitKey) {
        paintKeycap(painter, element, state);
        return;
    }
    // Every other look draws nothing while hidden. Label, Area and Absent reach the switch but
    // have no art of their own.
    if (state == State::Hide)
        return;
    painter.save();
    // Antialiasing is set once here for all looks. The save and restore around the switch undo
    // pen, brush and clip changes the look painters make without saving them.
    painter.setRenderHint(QPainter::Antialiasing);
    switch (element.look) {
    case Look::Button:
        paintButton(painter, element, state);
        break;
    case Look::Tab:
        paintTab(painter, element, state);
        break;
    case Look::DropDown:
        paintDropDown(painter, element, state);
        break;
    case Look::Check:
        paintCheck(painter, element, state);
        break;
    case Look::Radio:
        paintRadio(painter, element, state);
        break;
    case Look::Swatch:
        paintSwatch(painter, element, state);
        break;
    case Look::Slider:
        paintSlider(painter, element, state);
        break;
    case Look::Spin:
        paintSpin(painter, element, state);
        break;
    case Look::Percent:
        paintPercent(painter, element, state);
        break;
    case Look::Field:
        paintField(painter, element);
        break;
    case Look::Label:
    case Look::Area:
    case Look::Absent:
    case Look::Key:
    case Look::LitKey:
        break;
    }
    painter.restore();
}

} // namespace kovrant::skins
