#include "KeyboardDrawing.h"

#include "KeyLegends.h"
#include "devices/keyboard/KeyboardElements.h"
#include "devices/keyboard/rv62/Rv62KeyElements.h"
#include "skin/theme/Theme.h"
#include "skins/ElementPainter.h"
#include "skins/KeycapPainter.h"

#include <QPainter>

namespace kovrant::skins {

namespace {

using keyboard::EnterKeyCompanion;
using keyboard::IndicatorElements;
using keyboard::Rv62KeyElements;

const QColor kPlate{0x1B, 0x1F, 0x27};

QString nameOf(std::string_view element) {
    return QString::fromLatin1(element.data(), qsizetype(element.size()));
}

// The lamps' labels, in the order of the indicator elements.
const char* const kLampLabels[] = {"Num", "Caps", "Scroll", "Super"};

} // namespace

KeyboardDrawing::KeyboardDrawing(const Rv62Layout& layout, int pitch, int margin, Look look,
                                 bool legends)
    : layout_(layout)
    , pitch_(pitch)
    , margin_(margin)
    , look_(look)
    , legends_(legends) {
    const QSizeF units = keyboard_body::size();
    size_ = QSize(qRound(units.width() * pitch) + 2 * margin,
                  qRound(units.height() * pitch) + 2 * margin);
}

QRect KeyboardDrawing::cell(const QRectF& units) const {
    const auto at = [this](qreal unit) { return qRound(unit * pitch_); };
    return QRect(QPoint(margin_ + at(units.left()), margin_ + at(units.top())),
                 QPoint(margin_ + at(units.right()) - 1, margin_ + at(units.bottom()) - 1));
}

Keycap KeyboardDrawing::keycap(const QRect& keyCell, const QRect& lowerPart, Legend legend) const {
    const int gap = pitch_ >= 24 ? 2 : 1;
    const QRect face = keyCell.adjusted(gap, gap, -gap, -gap);
    Keycap cap;
    cap.faces.push_back(QRectF(face));
    if (!lowerPart.isEmpty()) {
        // The Enter's lower part reaches up into the upper one: together an L.
        cap.faces.push_back(
            QRectF(QRect(QPoint(lowerPart.left(), keyCell.top()), lowerPart.bottomRight())
                       .adjusted(gap, gap, -gap, -gap)));
    }
    cap.radius = pitch_ >= 30 ? 4 : pitch_ >= 20 ? 3 : 2;
    if (legends_)
        cap.legend = std::move(legend);
    if (look_ == Look::Key) {
        // Legends along the top, the program's caption below them.
        const int zoneHeight = qRound(pitch_ * 0.34);
        cap.legendZone = QRectF(face.left() + 2, face.top() + 1, face.width() - 4, zoneHeight);
        cap.legendSize = zoneHeight * 0.8;
        const int captionTop = face.top() + 1 + zoneHeight;
        cap.captionRect = QRect(face.left(), captionTop, face.width(), face.bottom() - captionTop);
    } else {
        cap.legendZone = QRectF(face).adjusted(2, 2, -2, -2);
        cap.legendSize = std::min(10.0, pitch_ * 0.36);
    }
    return cap;
}

std::vector<Element> KeyboardDrawing::keys() const {
    const auto place = [this](std::string_view name) {
        return keyboard_body::keyPlace(name, layout_.form);
    };
    const std::optional<QRectF> lowerEnter = place(EnterKeyCompanion);
    // The Enter's lower part comes first: pages draw their elements in file order, and the
    // program hides this one, so drawn after "KEY_ENTER" it would cover the part of the
    // cap that "KEY_ENTER" draws and tints for it.
    std::vector<Element> elements{
        lowerEnter ? Element{nameOf(EnterKeyCompanion), look_, cell(*lowerEnter)}
                   : absent(nameOf(EnterKeyCompanion), size_.width(), QSize(pitch_, pitch_))};
    for (const std::string_view name : Rv62KeyElements) {
        Element element{nameOf(name), look_, QRect()};
        if (const std::optional<QRectF> units = place(name)) {
            element.rect = cell(*units);
            const QRect lowerPart = name == "KEY_ENTER" && lowerEnter ? cell(*lowerEnter) : QRect();
            element.keycap = std::make_shared<const Keycap>(
                keycap(element.rect, lowerPart, legendOf(layout_, name)));
        } else {
            element = absent(element.name, size_.width(), QSize(pitch_, pitch_));
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

QRect KeyboardDrawing::lampRect(size_t lamp) const {
    const QRect lampCell = cell(keyboard_body::lampCells()[lamp]);
    const int width = qRound(pitch_ * 0.5);
    const int height = std::max(3, qRound(pitch_ * 0.18));
    return QRect(lampCell.center().x() - width / 2, lampCell.top() + qRound(pitch_ * 0.2), width,
                 height);
}

std::vector<Element> KeyboardDrawing::lamps() const {
    std::vector<Element> elements;
    for (size_t i = 0; i < IndicatorElements.size(); ++i)
        elements.push_back(area(nameOf(IndicatorElements[i]), lampRect(i)));
    return elements;
}

void KeyboardDrawing::paintBody(QPainter& painter) const {
    paintSurface(painter, QRectF(0.5, 0.5, size_.width() - 1, size_.height() - 1), kPlate,
                 theme::kPanelEdge, 1.0, std::min(12, margin_ + 4));
    const QRectF mark = cell(keyboard_body::markPlace());
    const qreal side = pitch_ * 0.7;
    paintGlyph(painter, Glyph::Logo,
               QRectF(mark.center().x() - side / 2, mark.center().y() - side / 2, side, side),
               theme::kAccent);
    for (size_t i = 0; i < IndicatorElements.size(); ++i) {
        const QRect lamp = lampRect(i);
        paintSurface(painter, QRectF(lamp), theme::kField, theme::kFaceEdge, 1.0,
                     lamp.height() / 2.0);
        if (!legends_)
            continue;
        const QRect lampCell = cell(keyboard_body::lampCells()[i]);
        const qreal size = std::max(6.0, pitch_ * 0.26);
        const QRectF label(lampCell.left(), lamp.bottom() + 2, lampCell.width(), size * 1.4);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(qRound(size));
        painter.save();
        painter.setFont(font);
        painter.setPen(theme::kGlyph.darker(130));
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, QLatin1String(kLampLabels[i]));
        painter.restore();
    }
}

void KeyboardDrawing::paintTintMask(QPainter& painter) const {
    for (const Element& key : keys()) {
        if (key.keycap)
            paintKeycapMask(painter, *key.keycap);
    }
    for (size_t i = 0; i < IndicatorElements.size(); ++i)
        painter.fillRect(lampRect(i).adjusted(1, 1, -1, -1), Qt::black);
}

void KeyboardDrawing::paint(QPainter& painter, State state) const {
    paintBody(painter);
    for (const Element& key : keys())
        paintElement(painter, key, state);
}

} // namespace kovrant::skins
