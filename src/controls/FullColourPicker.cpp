/*
 * Draws a hue-by-saturation panel and a brightness bar, each keeping its own hue, saturation and
 * value, and converts those to and from 0x00BBGGRR colours through QColor's HSV model. A mouse
 * press or drag maps the point to HSV with scale, stores it, repaints and emits the whole colour;
 * setColour and the other setters only store and repaint. The two widgets do not refer to each
 * other, so the caller keeps them in step with setBrightness and setHueSaturation.
 */
#include "FullColourPicker.h"

#include "skin/ColorRef.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kovrant {

namespace {

// Hue runs 0 to 359 as QColor takes it; saturation and value run 0 to 255.
constexpr int kMaxHue = 359;

uint32_t fromHsv(int hue, int saturation, int value) {
    const QColor c = QColor::fromHsv(hue, saturation, value);
    return colorRef(c.red(), c.green(), c.blue());
}

// Grey and black have no hue of their own: they keep the one the user had.
void toHsv(uint32_t colour, int& hue, int& saturation, int& value) {
    const QColor c = toQColor(colour);
    value = c.value();
    // At value 0 every colour is black, so the old saturation is kept; grey gets hue -1 or
    // saturation 0 from QColor, so the old hue is kept.
    if (value > 0)
        saturation = c.hsvSaturation();
    if (c.hsvHue() >= 0 && saturation > 0)
        hue = c.hsvHue();
}

// Maps pixel at, in 0 to length-1, onto 0 to maximum, rounded: on a 100-pixel width, pixel 50
// gives 50*359/99+0.5 = 181.8, so hue 181. A length of 1 or less gives 0.
int scale(int at, int length, int maximum) {
    if (length <= 1)
        return 0;
    return std::clamp(int(double(at) * maximum / (length - 1) + 0.5), 0, maximum);
}

// The inverse of scale: hue 181 on a 100-pixel width gives 181*99/359+0.5 = 50.4, so pixel 50.
int place(int value, int length, int maximum) {
    if (maximum <= 0)
        return 0;
    return int(double(value) * (length - 1) / maximum + 0.5);
}

// A thick black ring under a thin white one stays visible on both light and dark colours.
void drawMarker(QPainter& painter, QPoint at) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(at, 5, 5);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(at, 5, 5);
}

} // namespace

TFullColourPanel::TFullColourPanel(QWidget* parent)
    : QWidget(parent) {
    setCursor(Qt::CrossCursor);
}

void TFullColourPanel::setColour(uint32_t colour) {
    toHsv(colour, hue_, saturation_, value_);
    update();
}

void TFullColourPanel::setBrightness(int value) {
    // No repaint: the panel's field and marker do not depend on value_, which only enters
    // colour().
    value_ = std::clamp(value, 0, 255);
}

uint32_t TFullColourPanel::colour() const {
    return fromHsv(hue_, saturation_, value_);
}

QPoint TFullColourPanel::pointOf(int hue, int saturation) const {
    // Saturation 255 sits at the top and 0 at the bottom.
    return {place(hue, width(), kMaxHue), place(255 - saturation, height(), 255)};
}

void TFullColourPanel::resizeEvent(QResizeEvent*) {
    // The field is drawn at full value, so it does not change with brightness and is rebuilt only
    // when the size changes.
    field_ = QImage(size(), QImage::Format_RGB32);
    for (int y = 0; y < field_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(field_.scanLine(y));
        const int saturation = 255 - scale(y, field_.height(), 255);
        for (int x = 0; x < field_.width(); ++x)
            line[x] = QColor::fromHsv(scale(x, field_.width(), kMaxHue), saturation, 255).rgb();
    }
}

void TFullColourPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, field_);
    if (!isEnabled())
        painter.fillRect(rect(), QColor(0, 0, 0, 140));
    drawMarker(painter, pointOf(hue_, saturation_));
}

void TFullColourPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pick(event->position().toPoint());
}

void TFullColourPanel::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        pick(event->position().toPoint());
}

void TFullColourPanel::pick(QPoint p) {
    // Points dragged outside the widget are clamped to its edge.
    const int hue = scale(std::clamp(p.x(), 0, width() - 1), width(), kMaxHue);
    const int saturation = 255 - scale(std::clamp(p.y(), 0, height() - 1), height(), 255);
    // No signal when the point maps to the same hue and saturation, so drags within one step stay
    // quiet.
    if (hue == hue_ && saturation == saturation_)
        return;
    hue_ = hue;
    saturation_ = saturation;
    update();
    emit colourChanged(colour());
}

TFullColourTrackBar::TFullColourTrackBar(QWidget* parent)
    : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void TFullColourTrackBar::setColour(uint32_t colour) {
    toHsv(colour, hue_, saturation_, value_);
    update();
}

void TFullColourTrackBar::setHueSaturation(int hue, int saturation) {
    hue_ = hue;
    saturation_ = saturation;
    update();
}

uint32_t TFullColourTrackBar::colour() const {
    return fromHsv(hue_, saturation_, value_);
}

// Bright at the top of a vertical bar and at the right end of a horizontal one.
QPoint TFullColourTrackBar::pointOf(int value) const {
    if (isVertical())
        return {width() / 2, place(255 - value, height(), 255)};
    return {place(value, width(), 255), height() / 2};
}

void TFullColourTrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPointF bright = isVertical() ? QPointF(0, 0) : QPointF(width(), 0);
    const QPointF dark = isVertical() ? QPointF(0, height()) : QPointF(0, 0);
    QLinearGradient gradient(bright, dark);
    // The bright end uses full value, so the bar shows the whole range its marker picks from.
    gradient.setColorAt(0, QColor::fromHsv(hue_, saturation_, 255));
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(rect(), gradient);
    if (!isEnabled())
        painter.fillRect(rect(), QColor(0, 0, 0, 140));
    drawMarker(painter, pointOf(value_));
}

void TFullColourTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pick(event->position().toPoint());
}

void TFullColourTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        pick(event->position().toPoint());
}

void TFullColourTrackBar::pick(QPoint p) {
    // As in the panel, the point is clamped to the widget before scaling, and a vertical bar
    // inverts y so that the top is brightest.
    const int value = isVertical() ? 255 - scale(std::clamp(p.y(), 0, height() - 1), height(), 255)
                                   : scale(std::clamp(p.x(), 0, width() - 1), width(), 255);
    if (value == value_)
        return;
    value_ = value;
    update();
    emit colourChanged(colour());
}

} // namespace kovrant
