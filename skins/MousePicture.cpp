/*
 * Draws a top view of an eight-button mouse from a fixed outline in a 200 by 300 design space,
 * scaled uniformly and centred in the caller's box. The button shapes and leader ends are given in
 * the same space, and the two main buttons are cut from the body outline itself. One button can be
 * lit, with a halo and an accent fill. Leaders arrive in painter coordinates and are mapped into
 * design space. Pen widths are divided by the scale, so most strokes keep the same page width
 * however large the picture is drawn.
 */
#include "MousePicture.h"

#include "skin/theme/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace kovrant::skins {

namespace {

// Drawn in a 200 x 300 box and scaled.
constexpr QSizeF kDesign{200, 300};

QPainterPath body() {
    QPainterPath path;
    // Five cubic segments run clockwise from the top centre and are symmetrical about x = 100.
    path.moveTo(100, 4);
    path.cubicTo(150, 4, 178, 40, 180, 110);
    path.cubicTo(182, 170, 196, 230, 170, 270);
    path.cubicTo(150, 298, 50, 298, 30, 270);
    path.cubicTo(4, 230, 18, 170, 20, 110);
    path.cubicTo(22, 40, 50, 4, 100, 4);
    return path;
}

QPainterPath rounded(QRectF rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Buttons 1 to 8 in their physical places.
QPainterPath buttonShape(int button) {
    QPainterPath half;
    switch (button) {
    case 1:
        // Buttons 1 and 2 are the body's upper 130 units, split into x 0 to 99 and 101 to 200,
        // which leaves a two-unit gap between them.
        half.addRect(0, 0, 99, 130);
        return body().intersected(half);
    case 2:
        half.addRect(101, 0, 99, 130);
        return body().intersected(half);
    case 3:
        return rounded({92, 30, 16, 44}, 8);
    case 4:
        return rounded({10, 126, 11, 28}, 4);
    case 5:
        return rounded({179, 126, 11, 28}, 4);
    case 6:
        return rounded({93, 84, 14, 22}, 4);
    case 7:
        return rounded({12, 160, 11, 30}, 4);
    case 8:
        return rounded({14, 196, 11, 30}, 4);
    default:
        // A button number outside 1 to 8 has no shape, and leaderEnd gives it the design origin.
        return {};
    }
}

// Where a leader meets button 1..8: a point on its outer edge, or inside the large main
// buttons.
QPointF leaderEnd(int button) {
    switch (button) {
    case 1:
        return {56, 62};
    case 2:
        return {144, 62};
    case 3:
        return {108, 52};
    case 4:
        return {10, 140};
    case 5:
        return {190, 140};
    case 6:
        return {107, 95};
    case 7:
        return {12, 175};
    case 8:
        return {14, 211};
    default:
        return {};
    }
}

} // namespace

void paintMouse(QPainter& painter, QRectF box, int litButton, std::span<const Leader> leaders) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The smaller ratio keeps the whole design inside the box. A 100 by 300 box gives a scale of
    // 0.5, and the 100 by 150 mouse is centred with 75 spare above and below.
    const qreal scale = std::min(box.width() / kDesign.width(), box.height() / kDesign.height());
    const QPointF origin = box.center() - QPointF(kDesign.width(), kDesign.height()) * scale / 2;
    painter.translate(origin);
    painter.scale(scale, scale);

    // Divided by the scale, the outline stays 2 page pixels wide.
    painter.setPen(QPen(theme::kFaceEdge, 2.0 / scale));
    painter.setBrush(QColor(0x1E, 0x22, 0x2C));
    painter.drawPath(body());
    for (int button = 1; button <= 8; ++button) {
        const bool lit = button == litButton;
        // The halo is stroked before the button's own fill, so the fill covers its inner half.
        if (lit) {
            // A halo, so that even a narrow side button stands out at a glance.
            QColor halo = theme::kAccent;
            halo.setAlpha(110);
            painter.setPen(QPen(halo, 7.0 / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(buttonShape(button));
        }
        painter.setPen(QPen(lit ? Qt::white : theme::kFaceEdge, 1.5 / scale));
        painter.setBrush(lit ? theme::kAccent : theme::kFace);
        painter.drawPath(buttonShape(button));
    }
    // The lit logo and a light strip along the tail.
    QPainterPath logo;
    logo.moveTo(88, 206);
    logo.lineTo(94, 206);
    logo.lineTo(100, 222);
    logo.lineTo(106, 206);
    logo.lineTo(112, 206);
    logo.lineTo(103, 230);
    logo.lineTo(97, 230);
    logo.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::kAccent);
    painter.drawPath(logo);
    painter.setPen(QPen(theme::kAccentDim, 3.0, Qt::SolidLine, Qt::RoundCap));
    // This width is in design units, so the strip scales with the picture.
    painter.drawLine(QPointF(70, 276), QPointF(130, 276));

    for (const Leader& leader : leaders) {
        const bool lit = leader.button == litButton;
        const QColor colour = lit ? theme::kAccent : theme::kPanelEdge;
        const QPointF end = leaderEnd(leader.button);
        // Level with the page's part of the line at first, then straight to the button.
        const QPointF from = (leader.from - origin) / scale;
        // The elbow lies 16 page pixels toward the button, level with the start point.
        const QPointF elbow(from.x() + (from.x() < end.x() ? 16 : -16) / scale, from.y());
        painter.setPen(QPen(colour, (lit ? 2.0 : 1.0) / scale));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF{from, elbow, end});
        painter.setPen(Qt::NoPen);
        painter.setBrush(lit ? QColor(Qt::white) : theme::kGlyph);
        painter.drawEllipse(end, 2.5 / scale, 2.5 / scale);
    }
    painter.restore();
}

} // namespace kovrant::skins
