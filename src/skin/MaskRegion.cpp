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
    std::vector<uint8_t> keyed;
    const int width = bitmap->width();
    for (int y = 0; y < bitmap->height(); ++y) {
        bitmap->holdsColourRow(y, keyColour, keyed);
        int x = 0;
        while (x < width) {
            while (x < width && keyed[size_t(x)])
                ++x;
            const int start = x;
            while (x < width && !keyed[size_t(x)])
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
