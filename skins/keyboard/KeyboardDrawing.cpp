/*
 * Turns a keyboard family's body and a layout into pixel geometry and paintings. The constructor
 * fixes two rectangles: keyArea_ (the body plus a margin on each side, offset by the case rim) and
 * size_ (the whole picture). cell() converts key units into pixels measured from the key area's
 * top-left. keys() and lamps() produce skin elements: keys carry keycaps with legends from
 * legendOf, and lights become plain areas. The painting methods reuse cell, ledRect and lampRect,
 * so the picture, the skin backdrop and the tint mask share the same geometry. Case painting uses
 * picture coordinates; plate, keys and mask use key-area coordinates.
 */
#include "KeyboardDrawing.h"

#include "KeyLegends.h"
#include "devices/keyboard/KeyboardElements.h"
#include "skin/theme/Theme.h"
#include "skins/ElementPainter.h"
#include "skins/KeycapPainter.h"

#include <QPainter>

#include <algorithm>

namespace kovrant::skins {

namespace {

using keyboard::EnterKeyCompanion;
using keyboard::IndicatorElements;

const QColor kPlate{0x1B, 0x1F, 0x27};
// A shade lighter than the plate, so the keys' plate sits in it.
const QColor kCase{0x23, 0x28, 0x33};
// The cap width that holds a short function name ("Mute") as a caption in every language's
// font, and the one that holds a key's legends on one line.
constexpr int kCaptionedCap = 28;
constexpr int kLegendCap = 24;

// Uses the explicit length because a string_view need not end in a null. The element names are
// ASCII, so Latin-1 decoding keeps them unchanged.
QString nameOf(std::string_view element) {
    return QString::fromLatin1(element.data(), qsizetype(element.size()));
}

// The lamps' labels, in the order of the indicator elements.
const char* const kLampLabels[] = {"Num", "Caps", "Scroll", "Super"};

} // namespace

// Worked example: rim left 1 and top 0.5, pitch 20, margin 4, body 22.5 × 6.25. keyArea_ is then
// at (20, 10), sized 458 × 133.
KeyboardDrawing::KeyboardDrawing(const KeyboardFamily& family, const KeyboardLayout& layout,
                                 int pitch, int margin, Look look, bool legends)
    : family_(family)
    , layout_(layout)
    , pitch_(pitch)
    , margin_(margin)
    , look_(look)
    , legends_(legends) {
    const KeyboardBody& body = family.body;
    // Rounds each measurement to whole pixels separately.
    const auto pixels = [pitch](qreal units) { return qRound(units * pitch); };
    const KeyboardCase& rim = body.keyboardCase;
    keyArea_ = QRect(pixels(rim.left), pixels(rim.top), pixels(body.size.width()) + 2 * margin,
                     pixels(body.size.height()) + 2 * margin);
    // right() and bottom() of a QRect are inclusive, hence the +1 before adding the right and
    // bottom rims.
    size_ =
        QSize(keyArea_.right() + 1 + pixels(rim.right), keyArea_.bottom() + 1 + pixels(rim.bottom));
}

// Rounds the edges rather than the size, so neighbouring keys meet without gaps or overlaps. The
// -1 accounts for QRect's inclusive corner points. Example: pitch 20, margin 4, unit rect (1.5,
// 2.25, 1, 1) gives left 34, top 49, right 53 and bottom 68, a 20 × 20 cell.
QRect KeyboardDrawing::cell(const QRectF& units) const {
    const auto at = [this](qreal unit) { return qRound(unit * pitch_); };
    return QRect(QPoint(margin_ + at(units.left()), margin_ + at(units.top())),
                 QPoint(margin_ + at(units.right()) - 1, margin_ + at(units.bottom()) - 1));
}

Keycap KeyboardDrawing::keycap(const QRect& keyCell, const QRect& lowerPart, Legend legend) const {
    // A cap leaves two pixels of its cell free on each side, one on a small pitch; where that
    // makes it narrower than it needs, it leaves one.
    const int gap = std::clamp((pitch_ - (look_ == Look::Key ? kCaptionedCap : kLegendCap)) / 2, 1,
                               pitch_ >= 24 ? 2 : 1);
    const QRect face = keyCell.adjusted(gap, gap, -gap, -gap);
    Keycap cap;
    cap.faces.push_back(QRectF(face));
    // lowerPart is empty except for "KEY_ENTER" on forms that have the lower Enter part.
    if (!lowerPart.isEmpty()) {
        // The Enter's lower part reaches up into the upper one: together an L.
        cap.faces.push_back(
            QRectF(QRect(QPoint(lowerPart.left(), keyCell.top()), lowerPart.bottomRight())
                       .adjusted(gap, gap, -gap, -gap)));
    }
    // The corner radius steps with pitch: 4 px from 30 up, 3 px from 20 up, else 2 px.
    cap.radius = pitch_ >= 30 ? 4 : pitch_ >= 20 ? 3 : 2;
    // Without legends the cap keeps a default Legend and shows no text.
    if (legends_)
        cap.legend = std::move(legend);
    if (look_ == Look::Key) {
        // Legends along the top, the program's caption below them.
        const int zoneHeight = qRound(pitch_ * 0.34);
        cap.legendZone = QRectF(face.left() + 2, face.top() + 1, face.width() - 4, zoneHeight);
        cap.legendSize = zoneHeight * 0.8;
        const int captionTop = face.top() + 1 + zoneHeight;
        // The caption fills the rest of the face below the legend zone.
        cap.captionRect = QRect(face.left(), captionTop, face.width(), face.bottom() - captionTop);
    } else {
        cap.legendZone = QRectF(face).adjusted(2, 2, -2, -2);
        // The legend size is 36% of the pitch, capped at 10 px.
        cap.legendSize = std::min(10.0, pitch_ * 0.36);
    }
    return cap;
}

// Returns the Enter companion first, then one element per family key element in the family's
// order. Each is a keycap when the form places it, an LED area when it names one of the body's
// LEDs, and otherwise absent(...).
std::vector<Element> KeyboardDrawing::keys() const {
    const KeyboardBody& body = family_.body;
    const auto place = [this, &body](std::string_view name) {
        return body.keyPlace(name, layout_.form);
    };
    const std::optional<QRectF> lowerEnter = place(EnterKeyCompanion);
    // The Enter's lower part comes first: pages draw their elements in file order, and the
    // program hides this one, so drawn after "KEY_ENTER" it would cover the part of the
    // cap that "KEY_ENTER" draws and tints for it.
    std::vector<Element> elements{
        lowerEnter ? Element{nameOf(EnterKeyCompanion), look_, cell(*lowerEnter)}
                   : absent(nameOf(EnterKeyCompanion), keyArea_.width(), QSize(pitch_, pitch_))};
    for (const std::string_view name : family_.keyElements) {
        Element element{nameOf(name), look_, QRect()};
        if (const std::optional<QRectF> units = place(name)) {
            element.rect = cell(*units);
            // Only "KEY_ENTER" gets the L-shaped cap, and only when the form places its lower
            // part.
            const QRect lowerPart = name == "KEY_ENTER" && lowerEnter ? cell(*lowerEnter) : QRect();
            element.keycap = std::make_shared<const Keycap>(
                keycap(element.rect, lowerPart, legendOf(layout_.legends, name)));
        } else if (const KeyPlace* led = body.led(name)) {
            element = area(element.name, ledRect(*led));
        } else {
            element = absent(element.name, keyArea_.width(), QSize(pitch_, pitch_));
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

int KeyboardDrawing::lightHeight() const {
    // The lights are 18% of the pitch tall, never under 3 px. For example, pitch 12 gives 2.16,
    // which rounds to 2 and is raised to 3.
    return std::max(3, qRound(pitch_ * 0.18));
}

// lamp indexes lampCells, which has four entries in the order of IndicatorElements. The lamp is
// half a pitch wide, centred, and 20% of a pitch below its cell's top.
QRect KeyboardDrawing::lampRect(size_t lamp) const {
    const QRect lampCell = cell(family_.body.lampCells[lamp].rect());
    const int width = qRound(pitch_ * 0.5);
    return QRect(lampCell.center().x() - width / 2, lampCell.top() + qRound(pitch_ * 0.2), width,
                 lightHeight());
}

QRect KeyboardDrawing::ledRect(const KeyPlace& led) const {
    const QRect span = cell(led.place.rect());
    const int height = lightHeight();
    // An LED spans its cell's full width and is centred vertically.
    return QRect(span.left(), span.center().y() - height / 2, span.width(), height);
}

std::vector<Element> KeyboardDrawing::lamps() const {
    std::vector<Element> elements;
    // The lamps follow IndicatorElements, the same order as lampCells and kLampLabels.
    for (size_t i = 0; i < IndicatorElements.size(); ++i)
        elements.push_back(area(nameOf(IndicatorElements[i]), lampRect(i)));
    return elements;
}

void KeyboardDrawing::paintLight(QPainter& painter, const QRect& light) const {
    // A corner radius of half the height gives the light rounded ends.
    paintSurface(painter, QRectF(light), theme::kField, theme::kFaceEdge, 1.0,
                 light.height() / 2.0);
}

void KeyboardDrawing::paintCase(QPainter& painter) const {
    const KeyboardCase& rim = family_.body.keyboardCase;
    // With a zero rim the key area fills the whole picture, and there is no case to draw.
    if (keyArea_ == QRect(QPoint(0, 0), size_))
        return;
    // The 0.5 offsets place the 1 px outline on pixel centres inside the picture.
    paintSurface(painter, QRectF(0.5, 0.5, size_.width() - 1, size_.height() - 1), kCase,
                 theme::kPanelEdge, 1.0, pitch_ * 0.45);
    if (!rim.lightBar)
        return;
    // A diffuse strip along the front edge, brightest in its middle.
    const int height = std::max(2, qRound(pitch_ * 0.14));
    // front is the first row below the key area. The bar is centred in the bottom rim and inset
    // one pitch from each side of the key area.
    const int front = keyArea_.bottom() + 1;
    const QRectF bar(keyArea_.left() + pitch_, front + (size_.height() - front - height) / 2.0,
                     keyArea_.width() - 2 * pitch_, height);
    QColor glow = theme::kAccent;
    glow.setAlpha(48);
    // A wider, translucent accent pass behind the bar.
    paintSurface(painter, bar.adjusted(-2, -2, 2, 2), glow, Qt::transparent, 0.0, height);
    // The horizontal gradient runs dim, bright, dim, so the bar is brightest at its middle.
    QLinearGradient light(bar.topLeft(), bar.topRight());
    light.setColorAt(0, theme::kAccentDim);
    light.setColorAt(0.5, theme::kAccent);
    light.setColorAt(1, theme::kAccentDim);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawRoundedRect(bar, height / 2.0, height / 2.0);
    painter.restore();
}

// Draws at the key area's origin, so callers must translate the painter there. The corner radius
// is margin + 4, capped at 12 px.
void KeyboardDrawing::paintPlate(QPainter& painter) const {
    const QSize plate = keyArea_.size();
    paintSurface(painter, QRectF(0.5, 0.5, plate.width() - 1, plate.height() - 1), kPlate,
                 theme::kPanelEdge, 1.0, std::min(12, margin_ + 4));
    const QRectF mark = cell(family_.body.mark.rect());
    // The logo is a square 70% of a pitch wide, centred in the mark's cell.
    const qreal side = pitch_ * 0.7;
    paintGlyph(painter, Glyph::Logo,
               QRectF(mark.center().x() - side / 2, mark.center().y() - side / 2, side, side),
               theme::kAccent);
    for (const KeyPlace& led : family_.body.leds)
        paintLight(painter, ledRect(led));
    for (size_t i = 0; i < IndicatorElements.size(); ++i) {
        const QRect lamp = lampRect(i);
        paintLight(painter, lamp);
        if (!legends_)
            continue;
        const QRect lampCell = cell(family_.body.lampCells[i].rect());
        // The label font is 26% of the pitch, never under 6 px. It sits 2 px below the lamp,
        // across the lamp's cell.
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

// The painter is expected at key-area coordinates. Shifting back by the key area's offset lets the
// case land in its picture position, partly at negative coordinates. Restoring the painter before
// the plate keeps the plate at the origin.
void KeyboardDrawing::paintSkinBackdrop(QPainter& painter) const {
    painter.save();
    painter.translate(-keyArea_.topLeft());
    paintCase(painter);
    painter.restore();
    paintPlate(painter);
}

// Fills each keycap's shape, and the insides of the LEDs and lamps (inset 1 px), in key-area
// coordinates. The mask therefore matches what paintPlate and keys() place.
void KeyboardDrawing::paintTintMask(QPainter& painter) const {
    for (const Element& key : keys()) {
        if (key.keycap)
            paintKeycapMask(painter, *key.keycap);
    }
    for (const KeyPlace& led : family_.body.leds)
        painter.fillRect(ledRect(led).adjusted(1, 1, -1, -1), Qt::black);
    for (size_t i = 0; i < IndicatorElements.size(); ++i)
        painter.fillRect(lampRect(i).adjusted(1, 1, -1, -1), Qt::black);
}

void KeyboardDrawing::paintPicture(QPainter& painter, State state) const {
    // The case is drawn first, in picture coordinates, so the plate and keys cover it. Everything
    // after it is translated into the key area.
    paintCase(painter);
    painter.save();
    painter.translate(keyArea_.topLeft());
    paintPlate(painter);
    for (const Element& key : keys())
        paintElement(painter, key, state);
    painter.restore();
}

} // namespace kovrant::skins
