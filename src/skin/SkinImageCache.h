#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kovrant {

// Decoded skin pictures, shared by every page on screen that names the same file: a
// picture is decoded once however many pages draw from it, and lives only as long as a
// page holds it. The images are implicitly shared and never written through (a page that
// paints into one gets its own copy), so one decode serves them all. UI thread only.
class SkinImageCache {
public:
    // The picture as loadSkinImage reads it (null when it cannot be read).
    static QImage load(const QString& path, QSize maxSize = {});
    // Forgets the pictures no page holds any more, and gives the memory they and the
    // pages' own copies took back to the system.
    static void dropUnused();
    // How many decoded pictures are held, and their bytes.
    static int count();
    static qint64 bytes();
};

} // namespace kovrant
