/*
 * Turns a picture file into a 24-bit image, picking the decoder by file extension, then keeps its
 * top-left part within a maximum size. The extension test and the size rule are public so the
 * picture cache can size a probe exactly as a load would.
 */
#include "SkinImage.h"

#include "JpegDecoder.h"
#include "WindowsBitmap.h"
#include "platform/storage/WholeFile.h"

namespace kovrant {

namespace {

QImage readPicture(const QString& path) {
    if (path.isEmpty())
        return {};
    if (isJpegSkinPicture(path)) {
        // A JPEG larger than the bitmap reader's file limit, or one that cannot be read, gives a
        // null image.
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
    const QSize cut = cutSkinPictureSize(image.size(), maxSize);
    if (cut != image.size())
        image = image.copy(QRect(QPoint(0, 0), cut));
    return image;
}

bool isJpegSkinPicture(const QString& path) {
    return path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

// Each side is cut on its own: 800×600 with maxSize 640×0 gives 640×600.
QSize cutSkinPictureSize(QSize size, QSize maxSize) {
    return {maxSize.width() > 0 ? std::min(size.width(), maxSize.width()) : size.width(),
            maxSize.height() > 0 ? std::min(size.height(), maxSize.height()) : size.height()};
}

} // namespace kovrant
