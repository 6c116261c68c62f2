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

// Whether loadSkinImage reads the file as JPEG.
bool isJpegSkinPicture(const QString& path);
// The size a picture of that size has once cut to maxSize as loadSkinImage cuts it.
QSize cutSkinPictureSize(QSize size, QSize maxSize);

} // namespace kovrant
