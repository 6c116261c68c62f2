#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

namespace kovrant {

// Colour picking beside the numeric fields: a hue (across) by saturation (down) panel
// and a brightness bar. Both report the whole colour as 0x00BBGGRR, and only when the
// user moves them; setColour never reports.
class TFullColourPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFullColourPanel(QWidget* parent = nullptr);

    void setColour(uint32_t colour);
    // The brightness the bar chose, without moving the panel's point.
    void setBrightness(int value);
    uint32_t colour() const;
    int hue() const { return hue_; }
    int saturation() const { return saturation_; }
    // The point of the panel that stands for a hue and saturation.
    QPoint pointOf(int hue, int saturation) const;

signals:
    void colourChanged(uint32_t colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pick(QPoint p);

    QImage field_;
    int hue_ = 0;
    int saturation_ = 0;
    int value_ = 255;
};

class TFullColourTrackBar : public QWidget {
    Q_OBJECT
public:
    explicit TFullColourTrackBar(QWidget* parent = nullptr);

    void setColour(uint32_t colour);
    // The panel's hue and saturation, keeping the bar's brightness.
    void setHueSaturation(int hue, int saturation);
    uint32_t colour() const;
    int brightness() const { return value_; }
    bool isVertical() const { return height() > width(); }
    // The point of the bar that stands for a brightness.
    QPoint pointOf(int value) const;

signals:
    void colourChanged(uint32_t colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void pick(QPoint p);

    int hue_ = 0;
    int saturation_ = 0;
    int value_ = 255;
};

} // namespace kovrant
