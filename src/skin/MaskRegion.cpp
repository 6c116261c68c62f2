#include "MaskRegion.h"

#include "WindowsBitmap.h"

namespace kovrant {

std::optional<QRegion> maskRegion(const QString& path, uint32_t keyColour) {
    const auto bitmap = WindowsBitmap::load(path);
    if (!bitmap || bitmap->bitCount() < 8)
        return std::nullopt;
    // Runs come row by row, left to right, never overlapping: the banded order QRegion
    // keeps internally, so it takes them all at once instead of merging one by one.
    QList<QRect> runs;
    for (int y = 0; y < bitmap->height(); ++y) {
        int x = 0;
        while (x < bitmap->width()) {
            while (x < bitmap->width() && bitmap->holdsColour(x, y, keyColour))
                ++x;
            const int start = x;
            while (x < bitmap->width() && !bitmap->holdsColour(x, y, keyColour))
                ++x;
            if (x > start)
                runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

} // namespace kovrant
