#pragma once

#include "SkinRect.h"

#include <QPoint>

#include <optional>

namespace kovrant {

// The mouse as one event saw it: the position in page-image pixels (none once the mouse
// has left the page), whether the left button is down, and whether the page's window is
// in front.
struct MouseInput {
    std::optional<QPoint> pos;
    bool down = false;
    bool inFront = false;
};

// A rectangle of a button that reacts to the mouse, with its mouse states: hovered,
// pressed (the press is over it now), held (the press began on it and the button is
// still down), clicked (released over it; taken by the click step).
struct StateRect {
    SkinRect rect;
    int leftSlant = 0;
    int rightSlant = 0;
    bool hover = false;
    bool pressed = false;
    bool held = false;
    bool clicked = false;

    bool hit(QPoint p) const;
    bool hot() const { return hover || pressed || held || clicked; }
    void clearMouse() { hover = pressed = held = clicked = false; }
    // One step of the state rules; over says whether the mouse is over the rectangle and
    // counts (window in front, button visible and active). Answers whether the look changed.
    bool update(const MouseInput& in, bool over);
};

} // namespace kovrant
