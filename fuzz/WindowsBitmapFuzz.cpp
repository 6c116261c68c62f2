// Feeds arbitrary bytes to the Windows bitmap reader. Besides the sanitizers, it checks
// what the skin engine relies on: a bitmap it takes converts to a picture of its own size
// within the limits, and the row-at-a-time colour test agrees with the pixel one.
#include "FuzzRequire.h"
#include "skin/WindowsBitmap.h"

#include <vector>

namespace {

using kovrant::WindowsBitmap;
using kovrant::fuzz::require;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bitmap =
        WindowsBitmap::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!bitmap)
        return 0;
    const int w = bitmap->width();
    const int h = bitmap->height();
    require(w > 0 && h > 0 && w <= WindowsBitmap::MaxSide && h <= WindowsBitmap::MaxSide);
    const QImage image = bitmap->toImage();
    require(image.width() == w && image.height() == h && image.format() == QImage::Format_RGB888);
    // The colour of the first pixel, as a mask colour key (0x00BBGGRR).
    const QRgb first = image.pixel(0, 0);
    const uint32_t key =
        uint32_t(qRed(first)) | uint32_t(qGreen(first)) << 8 | uint32_t(qBlue(first)) << 16;
    std::vector<uint8_t> row;
    for (int y = 0; y < h; ++y) {
        bitmap->holdsColourRow(y, key, row);
        require(row.size() == size_t(w));
        for (int x = 0; x < w; ++x)
            require(bool(row[size_t(x)]) == bitmap->holdsColour(x, y, key));
    }
    return 0;
}
