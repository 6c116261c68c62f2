#pragma once

#include "Rv62Layouts.h"
#include "skins/Keycap.h"
#include "skins/PageSpec.h"

#include <QRect>
#include <QSize>

#include <vector>

class QPainter;

namespace kovrant::skins {

// One layout's keyboard drawn with keys of one pitch (pixels per key unit) inside a plate
// margin pixels wide: its key elements, its art and its tint mask. Keys lie on whole
// pixels, so a skin and the pictures drawn from it share every key rectangle.
class KeyboardDrawing {
public:
    // look: Key (captioned keys), LitKey (tinted keys).
    KeyboardDrawing(const Rv62Layout& layout, int pitch, int margin, Look look,
                    bool legends = true);

    QSize size() const { return size_; }

    // "KEY_ENTER_EXT", then the key elements in the order of the keyboard's key tables; a
    // key the layout lacks is absent (past the right edge).
    std::vector<Element> keys() const;
    // The four lock lamps, in the order of the indicator elements: places the program
    // tints.
    std::vector<Element> lamps() const;

    // Plate, maker's mark and the lamps with their labels.
    void paintBody(QPainter& painter) const;
    // Black on every key top and lamp: where the program's tints land.
    void paintTintMask(QPainter& painter) const;
    // The whole keyboard in one state.
    void paint(QPainter& painter, State state) const;

private:
    QRect cell(const QRectF& units) const;
    QRect lampRect(size_t lamp) const;
    Keycap keycap(const QRect& cell, const QRect& lowerPart, Legend legend) const;

    const Rv62Layout& layout_;
    int pitch_;
    int margin_;
    Look look_;
    bool legends_;
    QSize size_;
};

} // namespace kovrant::skins
