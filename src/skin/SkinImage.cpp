#include "SkinImage.h"

#include "JpegDecoder.h"
#include "WindowsBitmap.h"
#include "platform/storage/WholeFile.h"

namespace kovrant {

namespace {

bool isJpegName(const QString& path) {
    return path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

QImage readPicture(const QString& path) {
    if (path.isEmpty())
        return {};
    if (isJpegName(path)) {
        const auto bytes = storage::readAtMost(path, WindowsBitmap::MaxFileBytes);
        return bytes ? decodeJpeg(*bytes) : QImage();
    }
    const auto bitmap = WindowsBitmap::load(path);
    return bitmap ? bitmap->toImage() : QImage();
}

} // namespace

QImage loadSkinImage(const QString& path, QSize maxSize) {
    QImage image = readPicture(path);
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return {};
    const int w = maxSize.width() > 0 ? std::min(image.width(), maxSize.width()) : image.width();
    const int h =
        maxSize.height() > 0 ? std::min(image.height(), maxSize.height()) : image.height();
    if (w != image.width() || h != image.height())
        image = image.copy(0, 0, w, h);
    return image;
}

} // namespace kovrant
