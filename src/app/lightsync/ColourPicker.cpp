/*
 * Draws an HSV colour space in two widgets and turns mouse positions into colours: ColourPanel
 * maps x to hue and y to saturation, ColourBar maps y to value. Both keep the colour as a packed
 * colorRef value, convert it to QColor for drawing, and share clampedFraction to turn a pixel
 * position into a component. setColour only shows a colour; a left-button press or drag goes
 * through pickAt, which stores the colour, repaints and emits colourPicked. Neither widget refers
 * to the other.
 */
#include "ColourPicker.h"

#include "ColorRef.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kovrant {

namespace {

uint32_t fromQColor(const QColor& c) {
    return colorRef(c.red(), c.green(), c.blue());
}

// Maps position at on an axis span pixels long linearly onto 0..range, clamping drags outside the
// widget; a span of 0 or 1 returns 0 instead of dividing by zero. Width 100, x 50, range 359:
// 50*359/99 = 181.
int clampedFraction(int at, int span, int range) {
    if (span <= 1)
        return 0;
    return std::clamp(at, 0, span - 1) * range / (span - 1);
}

} // namespace

ColourPanel::ColourPanel(QWidget* parent)
    : QWidget(parent) {
    setCursor(Qt::CrossCursor);
}

void ColourPanel::setColour(uint32_t colour) {
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void ColourPanel::resizeEvent(QResizeEvent*) {
    // The field depends only on the size, so it is rebuilt here and paintEvent merely copies it.
    field_ = QImage(size(), QImage::Format_RGB32);
    for (int y = 0; y < field_.height(); ++y)
        for (int x = 0; x < field_.width(); ++x)
            field_.setPixelColor(x, y,
                                 QColor::fromHsv(clampedFraction(x, width(), 359),
                                                 255 - clampedFraction(y, height(), 255), 255));
}

void ColourPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, field_);
    const QColor shown = toQColor(colour_);
    // hsvHue is -1 for greys, so a grey colour's marker sits at the left edge.
    const int hue = std::max(shown.hsvHue(), 0);
    const QPoint marker(hue * std::max(width() - 1, 1) / 359,
                        (255 - shown.hsvSaturation()) * std::max(height() - 1, 1) / 255);
    painter.setPen(Qt::black);
    painter.drawEllipse(marker, 4, 4);
    // A white ring around a black one stays visible over any part of the field.
    painter.setPen(Qt::white);
    painter.drawEllipse(marker, 5, 5);
}

void ColourPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pickAt(event->position().toPoint());
}

void ColourPanel::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position().toPoint());
}

void ColourPanel::pickAt(QPoint p) {
    // A value of 0 would turn every pick black, so picking from black uses full brightness.
    const int value = toQColor(colour_).value();
    const QColor picked =
        QColor::fromHsv(clampedFraction(p.x(), width(), 359),
                        255 - clampedFraction(p.y(), height(), 255), value > 0 ? value : 255);
    colour_ = fromQColor(picked);
    update();
    emit colourPicked(colour_);
}

ColourBar::ColourBar(QWidget* parent)
    : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void ColourBar::setColour(uint32_t colour) {
    const QColor c = toQColor(colour);
    // Only chromatic colours update hue and saturation, so setting black or grey keeps the
    // gradient's last hue.
    if (c.hsvHue() >= 0) {
        hue_ = c.hsvHue();
        saturation_ = c.hsvSaturation();
    }
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void ColourBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromHsv(hue_, saturation_, 255));
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(rect(), gradient);
    // Value 255 puts the line on the top row and value 0 on the bottom row.
    const int y = (255 - toQColor(colour_).value()) * std::max(height() - 1, 1) / 255;
    painter.setPen(Qt::white);
    painter.drawLine(0, y, width(), y);
}

void ColourBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pickAt(event->position().toPoint());
}

void ColourBar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position().toPoint());
}

void ColourBar::pickAt(QPoint p) {
    colour_ =
        fromQColor(QColor::fromHsv(hue_, saturation_, 255 - clampedFraction(p.y(), height(), 255)));
    update();
    emit colourPicked(colour_);
}

} // namespace kovrant
