/*
 * Holds one process-wide hash from path and size limit to a decoded picture. load fills it, probe
 * answers from it or from the file itself, and dropUnused forgets entries that only the hash still
 * references. The same file under two size limits makes two entries.
 */
#include "SkinImageCache.h"

#include "SkinCanvas.h"
#include "SkinImage.h"
#include "WindowsBitmap.h"

#include <QHash>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kovrant {

namespace {

struct Key {
    QString path;
    QSize maxSize;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0) {
    return qHashMulti(seed, key.path, key.maxSize.width(), key.maxSize.height());
}

// A function-local static, created on first use.
QHash<Key, QImage>& pictures() {
    static QHash<Key, QImage> held;
    return held;
}

} // namespace

SkinPictureProbe::SkinPictureProbe(QImage image)
    : image_(std::move(image))
    , size_(image_.size()) {}

SkinPictureProbe::SkinPictureProbe(std::shared_ptr<const WindowsBitmap> bitmap, QSize size)
    : bitmap_(std::move(bitmap))
    , size_(size) {}

uint32_t SkinPictureProbe::colourAt(int x, int y) const {
    return bitmap_ ? bitmap_->colourAt(x, y) : pixelColour(image_, x, y);
}

std::optional<SkinPictureProbe> SkinImageCache::probe(const QString& path, QSize maxSize) {
    if (const auto found = pictures().constFind(Key{path, maxSize}); found != pictures().cend())
        return SkinPictureProbe(*found);
    // A bitmap is sized without decoding it, using the same cut that load applies.
    if (!isJpegSkinPicture(path)) {
        auto bitmap = WindowsBitmap::load(path);
        if (!bitmap)
            return std::nullopt;
        const QSize size = cutSkinPictureSize(QSize(bitmap->width(), bitmap->height()), maxSize);
        // Shared, so copies of the probe use one bitmap.
        return SkinPictureProbe(std::make_shared<const WindowsBitmap>(std::move(*bitmap)), size);
    }
    // A JPEG is decoded through load, which also leaves it in the cache for when the page goes on
    // screen.
    QImage image = load(path, maxSize);
    if (image.isNull())
        return std::nullopt;
    return SkinPictureProbe(std::move(image));
}

QImage SkinImageCache::load(const QString& path, QSize maxSize) {
    const Key key{path, maxSize};
    if (const auto found = pictures().constFind(key); found != pictures().cend())
        return *found;
    QImage image = loadSkinImage(path, maxSize);
    // A file that cannot be read is asked again next time: it may have been put back.
    if (!image.isNull())
        pictures().insert(key, image);
    return image;
}

void SkinImageCache::dropUnused() {
    // An entry is detached when the hash holds the only reference, meaning no page holds it.
    pictures().removeIf([](const auto& entry) { return entry.value().isDetached(); });
}

void SkinImageCache::giveBackMemory() {
    WindowsBitmap::releaseReadBuffer();
#ifdef __GLIBC__
    // glibc keeps freed pictures in the heap for later allocations, where small ones
    // interleaved with them pin it; a tray program should give the memory back.
    malloc_trim(0);
#endif
}

int SkinImageCache::count() {
    return int(pictures().size());
}

qint64 SkinImageCache::bytes() {
    qint64 total = 0;
    // Each cached picture counts once, however many pages share it.
    for (const QImage& image : pictures())
        total += image.sizeInBytes();
    return total;
}

} // namespace kovrant
