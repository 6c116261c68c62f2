#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace kovrant {

class WindowsBitmap;

// The size of a skin picture (cut as loadSkinImage cuts it) and the colour of any of its
// pixels, for a page that is built but not yet on screen: a Windows bitmap is read
// without converting it, so building a page costs no decoded picture.
class SkinPictureProbe {
public:
    SkinPictureProbe(QImage image);
    SkinPictureProbe(std::shared_ptr<const WindowsBitmap> bitmap, QSize size);
    QSize size() const { return size_; }
    // 0x00BBGGRR; x and y within size().
    uint32_t colourAt(int x, int y) const;

private:
    QImage image_;
    std::shared_ptr<const WindowsBitmap> bitmap_;
    QSize size_;
};

// Decoded skin pictures, shared by every page on screen that names the same file: a
// picture is decoded once however many pages draw from it, and lives only as long as a
// page holds it. The images are implicitly shared and never written through (a page that
// paints into one gets its own copy), so one decode serves them all. UI thread only.
class SkinImageCache {
public:
    // The picture as loadSkinImage reads it (null when it cannot be read).
    static QImage load(const QString& path, QSize maxSize = {});
    // The picture's size and colours: from the decoded picture when a page holds it,
    // else from the file; nullopt when load would give a null image.
    static std::optional<SkinPictureProbe> probe(const QString& path, QSize maxSize = {});
    // Forgets the pictures no page holds any more.
    static void dropUnused();
    // Gives the memory that pictures let go of back to the system, once a page has left
    // the screen (not while pages come on it: they would take it again at once).
    static void giveBackMemory();
    // How many decoded pictures are held, and their bytes.
    static int count();
    static qint64 bytes();
};

} // namespace kovrant
