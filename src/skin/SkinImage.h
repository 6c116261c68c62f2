#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kovrant {

// Reads a skin picture: ".jpg" and ".jpeg" (any case) as JPEG, any other file as a
// Windows bitmap, always as 24-bit RGB. A positive maxSize side cuts the picture to that
// width or height, keeping its top-left part. Missing, unreadable and empty (0 wide or
// high) files give a null image.
QImage loadSkinImage(const QString& path, QSize maxSize = {});

} // namespace kovrant
