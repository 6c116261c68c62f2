#pragma once

#include "KeyboardFamily.h"
#include "skins/Keycap.h"
#include "skins/PageSpec.h"

#include <QRect>
#include <QSize>

#include <vector>

class QPainter;

namespace kovrant::skins {

// One layout's keyboard drawn with keys of one pitch (pixels per key unit) on a plate
// margin pixels wider than the keys, in the family's case: its key elements, its art and
// its tint mask. A skin shows the plate ("key area"); a picture the whole keyboard, case
// included. Keys lie on whole pixels and skins and pictures come from the same drawing, so
// they share every key rectangle and meet without a seam.
class KeyboardDrawing {
public:
    // look: Key (captioned keys), LitKey (tinted keys).
    KeyboardDrawing(const KeyboardFamily& family, const KeyboardLayout& layout, int pitch,
                    int margin, Look look, bool legends = true);

    // The whole keyboard: the size of its pictures.
    QSize size() const { return size_; }
    // Where the plate lies in the whole keyboard: the place and size of its skins.
    QRect keyArea() const { return keyArea_; }

    // In the plate's own pixels, as a skin has them: "KEY_ENTER_EXT", then the family's key
    // elements in the order of its key tables; a key the layout lacks is absent (past the
    // right edge); an LED is an element of exactly its light.
    std::vector<Element> keys() const;
    // The four lock lamps, in the order of the indicator elements: places the program
    // tints.
    std::vector<Element> lamps() const;

    // What lies under a skin's keys: the plate with its mark, lamps and LEDs, over the case
    // that shows at its rounded corners.
    void paintSkinBackdrop(QPainter& painter) const;
    // Black on every key top, lamp and LED of the plate: where the program's tints land.
    void paintTintMask(QPainter& painter) const;
    // The whole keyboard in one state, case included.
    void paintPicture(QPainter& painter, State state) const;

private:
    QRect cell(const QRectF& units) const;
    int lightHeight() const;
    QRect lampRect(size_t lamp) const;
    QRect ledRect(const KeyPlace& led) const;
    Keycap keycap(const QRect& cell, const QRect& lowerPart, Legend legend) const;
    // In the whole keyboard's pixels.
    void paintCase(QPainter& painter) const;
    // In the plate's pixels.
    void paintPlate(QPainter& painter) const;
    void paintLight(QPainter& painter, const QRect& light) const;

    const KeyboardFamily& family_;
    const KeyboardLayout& layout_;
    int pitch_;
    int margin_;
    Look look_;
    bool legends_;
    QRect keyArea_;
    QSize size_;
};

} // namespace kovrant::skins
