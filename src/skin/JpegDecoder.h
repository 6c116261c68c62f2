#pragma once

#include <QByteArray>
#include <QImage>

namespace kovrant {

// Decodes a JPEG file's bytes into 24-bit RGB with the fastest settings (integer IDCT,
// no fancy upsampling): page images are shown 1:1 and decoded at every start. A null
// image for corrupt data (a file cut short among them) or a picture beyond the bitmap
// reader's size limits.
QImage decodeJpeg(const QByteArray& bytes);

} // namespace kovrant
