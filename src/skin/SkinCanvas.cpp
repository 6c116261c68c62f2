#include "SkinCanvas.h"

#include "ColorRef.h"
#include "SkinDefinition.h"
#include "SkinImageCache.h"

#include <cstring>

namespace kovrant {

// Interpolates by the row's distance from the bottom edge. For rect left 10, right 50, top 0,
// bottom 20 with leftSlant 4: row 0 starts at 14, row 10 at 12, and the bottom edge would be at
// 10.
std::pair<int, int> slantedRow(const SkinRect& rect, int leftSlant, int rightSlant, int y) {
    const int h = rect.height();
    // A zero or negative height gives an empty range instead of dividing by zero.
    if (h <= 0)
        return {rect.left, rect.left};
    const double d = rect.bottom - y;
    return {int(rect.left + leftSlant * d / h + 0.5), int(rect.right + rightSlant * d / h + 0.5)};
}

uint32_t pixelColour(const QImage& image, int x, int y) {
    // Three bytes per pixel, read in red, green, blue order.
    const uchar* p = image.constScanLine(y) + 3 * x;
    return colorRef(p[0], p[1], p[2]);
}

void SkinCanvas::loadArrows(const QString& skinsFolder) {
    static constexpr const char* names[ArrowCount] = {"scroll_arrow_up", "scroll_arrow_down",
                                                      "scroll_arrow_left", "scroll_arrow_right"};
    for (int a = 0; a < ArrowCount; ++a) {
        for (int disabled = 0; disabled < 2; ++disabled) {
            const QString file =
                QLatin1String(names[a]) + QLatin1String(disabled ? "_dis.bmp" : ".bmp");
            QImage& image = arrows[size_t(a)][size_t(disabled)];
            image = SkinImageCache::load(skinPath(skinsFolder, file));
            if (image.isNull()) {
                arrowKeys[size_t(a)][size_t(disabled)] = 0;
                continue;
            }
            const int w = image.width();
            const int h = image.height();
            // The key colour is sampled at the middle of one edge, a different edge for each
            // direction. For a 9×7 up arrow that is pixel (0, 3).
            const QPoint sample = a == ArrowUp     ? QPoint(0, h / 2)
                                  : a == ArrowDown ? QPoint(w - 1, h / 2)
                                  : a == ArrowLeft ? QPoint(w / 2, 0)
                                                   : QPoint(w / 2, h - 1);
            arrowKeys[size_t(a)][size_t(disabled)] = pixelColour(image, sample.x(), sample.y());
        }
    }
}

void SkinCanvas::takePictures() {
    normal = SkinImageCache::load(files.normal, maxSize);
    over = SkinImageCache::load(files.over, maxSize);
    down = SkinImageCache::load(files.down, maxSize);
    disable = SkinImageCache::load(files.disable, maxSize);
    hide = SkinImageCache::load(files.hide, maxSize);
    colorMask = SkinImageCache::load(files.colorMask, maxSize);
    // A deep copy, so writes into the composite never reach the cached normal picture that other
    // pages share.
    composite = normal.copy();
    changed = true;
}

void SkinCanvas::dropPictures() {
    // Each image only lets go of its reference; the cache forgets a decoded picture at its next
    // dropUnused. The arrows, their keys and the font stay.
    for (QImage* image : {&normal, &over, &down, &disable, &hide, &colorMask, &composite})
        *image = QImage();
}

void SkinCanvas::copyFrom(const QImage& source, const SkinRect& rect, int leftSlant,
                          int rightSlant) {
    if (source.isNull() || composite.isNull())
        return;
    // Clipping to both images keeps every row and column that is read or written inside both of
    // them.
    const SkinRect area = bounds().clippedTo({0, 0, source.width(), source.height()});
    for (int y = std::max(rect.top, area.top); y < std::min(rect.bottom, area.bottom); ++y) {
        auto [from, to] = slantedRow(rect, leftSlant, rightSlant, y);
        from = std::max(from, area.left);
        to = std::min(to, area.right);
        if (to <= from)
            continue;
        // Source and composite share coordinates, so the same byte offset serves both sides.
        std::memcpy(composite.scanLine(y) + 3 * from, source.constScanLine(y) + 3 * from,
                    size_t(3 * (to - from)));
    }
    changed = true;
}

void SkinCanvas::blit(const QImage& source, const SkinRect& rect, bool keyed, uint32_t key) {
    if (source.isNull() || composite.isNull())
        return;
    // The source's extent is placed at rect's corner, then clipped to rect and to the composite. A
    // 30×30 source at rect 100,100,120,140 fills 100,100 to 120,130.
    const SkinRect area =
        SkinRect{rect.left, rect.top, rect.left + source.width(), rect.top + source.height()}
            .clippedTo(rect)
            .clippedTo(bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        uchar* out = composite.scanLine(y);
        const uchar* in = source.constScanLine(y - rect.top);
        for (int x = area.left; x < area.right; ++x) {
            const uchar* p = in + 3 * (x - rect.left);
            // Only the low 24 bits of key are compared, so its top byte never blocks a match.
            if (keyed && colorRef(p[0], p[1], p[2]) == (key & 0xFFFFFF))
                continue;
            std::memcpy(out + 3 * x, p, 3);
        }
    }
    changed = true;
}

} // namespace kovrant
