/*
 * Hit-tests a plain or slanted rectangle and steps its mouse states once per event. clicked is
 * only set here and stays set until the click step clears it.
 */
#include "ButtonState.h"

#include "SkinCanvas.h"

namespace kovrant {

bool StateRect::hit(QPoint p) const {
    if (leftSlant == 0 && rightSlant == 0)
        return rect.contains(p);
    if (p.y() < rect.top || p.y() >= rect.bottom)
        return false;
    const auto [from, to] = slantedRow(rect, leftSlant, rightSlant, p.y());
    return p.x() >= from && p.x() < to;
}

bool StateRect::update(const MouseInput& in, bool over) {
    if (!over) {
        const bool changed = hover || pressed;
        hover = pressed = false;
        // Leaving with the button still down keeps held.
        if (!in.down)
            held = false;
        return changed;
    }
    bool changed = !hover;
    hover = true;
    if (pressed && !in.down && held) {
        held = pressed = false;
        clicked = true;
        changed = true;
    } else if (!pressed && in.down) {
        pressed = held = true;
        changed = true;
    }
    return changed;
}

} // namespace kovrant
