/*
 * Draws art that several pages and the program share: the scroll-arrow thumbs and the scroll-bar
 * strip as BMPs, and the program icon as images, multi-size ICO files and a desktop icon theme of
 * PNGs plus an SVG. The raster icon and the SVG are built from the same tile and polygon constants
 * on a 64-unit grid, so they match. Every writer returns false at the first failed save and leaves
 * the files it already wrote in place.
 */
#include "SharedArt.h"

#include "ElementPainter.h"
#include "skin/theme/Theme.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

namespace kovrant::skins {

namespace {

// Thumb size for a vertical arrow; horizontal arrows swap the two values.
constexpr int kThumbLength = 12;
constexpr int kThumbBreadth = 20;
// Edge of each of the five square cells in the scroll-bar strip.
constexpr int kCell = 16;

// A knob pointing up in a kThumbLength x kThumbBreadth box, one pixel in from every edge so
// that each sampling point of the key colour stays on the key.
QPolygonF upKnob() {
    const qreal right = kThumbLength - 1;
    const qreal bottom = kThumbBreadth - 1;
    return QPolygonF{{kThumbLength / 2.0, 1}, {right, 6}, {right, bottom}, {1, bottom}, {1, 6}};
}

QImage render(QSize size, const QColor& background, const std::function<void(QPainter&)>& draw) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The program mark, drawn on a kMarkGrid-unit square: a rounded tile with a chevron "V"
// cut by a bar, the Vyr mark. The tray icons and the desktop's icons are drawn from it.
constexpr int kMarkGrid = 64;
// The tile sits 2 units in from each edge of the 64-unit grid.
const QRectF kMarkTile(2, 2, 60, 60);
constexpr qreal kMarkCorner = 14;

QPolygonF vyrMark() {
    return QPolygonF{{12, 16}, {23, 16}, {32, 40}, {41, 16}, {52, 16}, {37, 52}, {27, 52}};
}

// Writes the lowest byte first: 0x0102 with width 2 gives 0x02, 0x01.
void appendLittleEndian(QByteArray& bytes, quint32 value, int width) {
    for (int i = 0; i < width; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// Writes a 6-byte header (0, type 1, count), then one 16-byte directory entry per size, then the
// PNG images back to back. Each entry's offset is dataStart plus the length of the earlier images.
// With six sizes, dataStart is 6 + 96 = 102: the 16-pixel PNG starts at 102 and the next one
// starts at 102 plus its length.
bool writeIcon(const QString& path, bool plugged) {
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    constexpr int kEntries = int(std::size(sizes));
    QByteArray header;
    QByteArray data;
    appendLittleEndian(header, 0, 2);
    appendLittleEndian(header, 1, 2); // icon
    appendLittleEndian(header, kEntries, 2);
    const int dataStart = 6 + 16 * kEntries;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        programIcon(size, plugged).save(&buffer, "PNG");
        // A single byte cannot hold 256, so the ICO format stores it as 0.
        header.append(char(size >= 256 ? 0 : size));
        header.append(char(size >= 256 ? 0 : size));
        header.append(char(0)); // no palette
        header.append(char(0));
        appendLittleEndian(header, 1, 2);  // planes
        appendLittleEndian(header, 32, 2); // bits per pixel
        appendLittleEndian(header, quint32(png.size()), 4);
        appendLittleEndian(header, quint32(dataStart + data.size()), 4);
        data += png;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(header + data) == header.size() + data.size();
}

} // namespace

// The knob is defined pointing up in a 12x20 box, and the transform maps that box onto the image.
// For Right, (x,y) maps to (20 - y, x), so the tip (6,1) lands at (19,6), on the right edge. Down
// maps (x,y) to (12 - x, 20 - y), and Left maps it to (y, 12 - x).
QImage scrollArrow(Arrow arrow, bool enabled) {
    const bool vertical = arrow == Arrow::Up || arrow == Arrow::Down;
    const QSize size =
        vertical ? QSize(kThumbLength, kThumbBreadth) : QSize(kThumbBreadth, kThumbLength);
    return render(size, theme::kThumbKey, [&](QPainter& painter) {
        QTransform turn;
        switch (arrow) {
        case Arrow::Up:
            break;
        case Arrow::Down:
            turn.translate(kThumbLength, kThumbBreadth).rotate(180);
            break;
        case Arrow::Left:
            turn.translate(0, kThumbLength).rotate(-90);
            break;
        case Arrow::Right:
            turn.translate(kThumbBreadth, 0).rotate(90);
            break;
        }
        // No antialiasing: blended edge pixels would show as a fringe of the key colour.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Enabled thumbs have a white edge and an accent fill; disabled ones have a grey edge and
        // a track-coloured fill.
        painter.setPen(QPen(enabled ? QColor(Qt::white) : theme::kGlyphDisabled, 1));
        painter.setBrush(enabled ? theme::kAccent : theme::kTrack);
        painter.drawPolygon(turn.map(upKnob()));
    });
}

QImage scrollBar() {
    // Five 16x16 cells from top to bottom: two arrow buttons, a track cell with a 2-pixel centre
    // line, and two thumb cells inset 3 pixels on each side, the first in track colour and the
    // second in accent.
    return render(QSize(kCell, kCell * 5), theme::kField, [](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF cell(0, 0, kCell, kCell);
        paintSurface(painter, cell.adjusted(0.5, 0.5, -0.5, -0.5), theme::kFace, theme::kFaceEdge,
                     1, 3);
        const QRectF down = cell.translated(0, kCell);
        paintSurface(painter, down.adjusted(0.5, 0.5, -0.5, -0.5), theme::kFace, theme::kFaceEdge,
                     1, 3);
        const QRectF track = cell.translated(0, 2 * kCell);
        painter.fillRect(track, theme::kField);
        painter.fillRect(QRectF(track.center().x() - 1, track.top(), 2, kCell), theme::kTrack);
        paintSurface(painter, cell.translated(0, 3 * kCell).adjusted(3, 0.5, -3, -0.5),
                     theme::kTrack, theme::kFaceEdge, 1, 3);
        paintSurface(painter, cell.translated(0, 4 * kCell).adjusted(3, 0.5, -3, -0.5),
                     theme::kAccentDim, theme::kAccent, 1, 3);
        // Chevrons pointing up and down on the two arrow cells.
        const auto chevron = [&](QRectF box, qreal direction) {
            const QPointF c = box.center();
            painter.setPen(QPen(theme::kGlyph, 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.drawPolyline(QPolygonF{c + QPointF(-3.5, 2 * direction),
                                           c + QPointF(0, -2 * direction),
                                           c + QPointF(3.5, 2 * direction)});
        };
        chevron(cell, 1);
        chevron(down, -1);
    });
}

// Scales the 64-unit grid to the requested size, so size 32 halves every coordinate. The
// background stays transparent. When unplugged, the mark is drawn in the disabled colour and
// crossed by a 6-unit stroke from lower left to upper right.
QImage programIcon(int size, bool plugged) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / double(kMarkGrid), size / double(kMarkGrid));
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::kHeader);
    painter.drawRoundedRect(kMarkTile, kMarkCorner, kMarkCorner);
    painter.setBrush(plugged ? theme::kAccent : theme::kGlyphDisabled);
    painter.drawPolygon(vyrMark());
    if (!plugged) {
        painter.setPen(QPen(theme::kDanger, 6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(12, 52), QPointF(52, 12));
    }
    return image;
}

// Only the plugged colours are written. Each point is formatted as "x,y " and the last space is
// trimmed.
QByteArray programIconSvg() {
    QString points;
    for (const QPointF& point : vyrMark())
        points += QStringLiteral("%1,%2 ").arg(point.x()).arg(point.y());
    const QString svg =
        QStringLiteral(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
            "viewBox=\"0 0 %1 %1\">\n"
            "  <rect x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" rx=\"%6\" fill=\"%7\"/>\n"
            "  <polygon points=\"%8\" fill=\"%9\"/>\n"
            "</svg>\n")
            .arg(kMarkGrid)
            .arg(kMarkTile.x())
            .arg(kMarkTile.y())
            .arg(kMarkTile.width())
            .arg(kMarkTile.height())
            .arg(kMarkCorner)
            .arg(theme::kHeader.name(), points.trimmed(), theme::kAccent.name());
    return svg.toUtf8();
}

// Each arrow is saved as name.bmp when enabled and name_dis.bmp when disabled, in the skins folder
// itself; the strip follows only if every arrow was saved.
bool writeScrollArt(const QDir& skinsFolder) {
    struct Named {
        Arrow arrow;
        const char* name;
    };
    constexpr Named kArrows[] = {{Arrow::Up, "scroll_arrow_up"},
                                 {Arrow::Down, "scroll_arrow_down"},
                                 {Arrow::Left, "scroll_arrow_left"},
                                 {Arrow::Right, "scroll_arrow_right"}};
    for (const Named& named : kArrows) {
        const QString base = skinsFolder.filePath(QLatin1String(named.name));
        if (!scrollArrow(named.arrow, true).save(base + QStringLiteral(".bmp"), "BMP") ||
            !scrollArrow(named.arrow, false).save(base + QStringLiteral("_dis.bmp"), "BMP"))
            return false;
    }
    return scrollBar().save(skinsFolder.filePath(QStringLiteral("ScrollBar.bmp")), "BMP");
}

// The && skips the unplugged icon when the first icon fails.
bool writeIcons(const QDir& folder) {
    return writeIcon(folder.filePath(QStringLiteral("Icon.ico")), true) &&
           writeIcon(folder.filePath(QStringLiteral("IconUnplug.ico")), false);
}

bool writeThemeIcons(const QDir& theme) {
    // The sizes desktops look for in the hicolor theme; the SVG serves every other one.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Builds folder names such as "16x16/apps" below the theme folder; every PNG is the
        // plugged icon.
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!theme.mkpath(folder) ||
            !programIcon(size, true)
                 .save(theme.filePath(folder + QStringLiteral("/kovrant.png")), "PNG"))
            return false;
    }
    if (!theme.mkpath(QStringLiteral("scalable/apps")))
        return false;
    QFile svg(theme.filePath(QStringLiteral("scalable/apps/kovrant.svg")));
    const QByteArray text = programIconSvg();
    // The SVG counts as written only if every byte was written and the flush succeeded.
    return svg.open(QIODevice::WriteOnly) && svg.write(text) == text.size() && svg.flush();
}

} // namespace kovrant::skins
