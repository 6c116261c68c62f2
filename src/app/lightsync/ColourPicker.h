#pragma once

#include <QWidget>

#include <cstdint>

namespace kovrant {

// The hue/saturation field of the light-sync page: hue runs left to right, saturation
// top (full) to bottom (grey). The brightness of the shown colour is kept, so picking a
// hue never darkens what the value bar set.
class ColourPanel : public QWidget {
    Q_OBJECT
public:
    explicit ColourPanel(QWidget* parent = nullptr);

    uint32_t colour() const { return colour_; }
    // Shows the colour (0x00BBGGRR) without reporting it.
    void setColour(uint32_t colour);

signals:
    // The user picked a colour (0x00BBGGRR).
    void colourPicked(uint32_t colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pickAt(QPoint p);

    uint32_t colour_ = 0;
    QImage field_;
};

// The value bar beside the panel: the shown colour's hue and saturation from full
// brightness at the top to black at the bottom.
class ColourBar : public QWidget {
    Q_OBJECT
public:
    explicit ColourBar(QWidget* parent = nullptr);

    uint32_t colour() const { return colour_; }
    void setColour(uint32_t colour);

signals:
    void colourPicked(uint32_t colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void pickAt(QPoint p);

    uint32_t colour_ = 0;
    // Hue and saturation survive a pick of black, which has neither.
    int hue_ = 0;
    int saturation_ = 0;
};

} // namespace kovrant
