#pragma once

#include <QPoint>
#include <QRect>

#include <algorithm>

namespace kovrant {

// A rectangle in page-image pixels with exclusive right and bottom edges, as the skin
// definitions write them. QRect's inclusive right edge would shift every button by one.
struct SkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(QPoint p) const {
        return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
    }
    bool contains(const SkinRect& r) const {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    SkinRect clippedTo(const SkinRect& bounds) const {
        return {std::max(left, bounds.left), std::max(top, bounds.top),
                std::min(right, bounds.right), std::min(bottom, bounds.bottom)};
    }
    QRect toQRect() const { return isEmpty() ? QRect() : QRect(left, top, width(), height()); }
    bool operator==(const SkinRect&) const = default;
};

} // namespace kovrant
