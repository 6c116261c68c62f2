// Feeds arbitrary bytes to the JPEG decoder of skin pictures. Besides the sanitizers (the
// decoder jumps out of libjpeg on errors), it checks that a decoded picture is 24-bit RGB
// within the bitmap reader's limits.
#include "FuzzRequire.h"
#include "skin/JpegDecoder.h"
#include "skin/WindowsBitmap.h"

using kovrant::WindowsBitmap;
using kovrant::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QImage image =
        kovrant::decodeJpeg(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (image.isNull())
        return 0;
    require(image.format() == QImage::Format_RGB888);
    require(image.width() <= WindowsBitmap::MaxSide && image.height() <= WindowsBitmap::MaxSide);
    require(qint64(image.width()) * image.height() <= WindowsBitmap::MaxPixels);
    return 0;
}
