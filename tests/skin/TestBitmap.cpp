/*
 * Encodes an uncompressed Windows bitmap in memory. bytes lays out the padded pixel rows, then
 * puts in front of them the 14-byte file header, the 40-byte info header, the optional 565 masks
 * and the palette. save and saveSolidBitmap write that result to a file.
 */
#include "TestBitmap.h"

#include <QFile>

namespace kovrant::test {

namespace {

// Little-endian, as the bitmap header fields are stored.
void put16(QByteArray& b, uint32_t v) {
    b.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF));
}

void put32(QByteArray& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

} // namespace

QByteArray TestBitmap::bytes() const {
    const bool fields = bits == 16 && sixteen == Sixteen::Bitfields565;
    // Depths of 8 bits or less carry 1 << bits four-byte palette entries: 8 bytes at 1 bit, 1024
    // at 8 bits.
    const int paletteBytes = bits <= 8 ? 4 * (1 << bits) : 0;
    const int headerEnd = 14 + 40 + (fields ? 12 : 0) + paletteBytes;
    // Rows are padded to whole 32-bit words: 10 pixels at 24 bits need 30 bytes but take (240 +
    // 31) / 32 * 4 = 32.
    const int stride = (width * bits + 31) / 32 * 4;

    QByteArray pixels(qsizetype(stride) * height, '\0');
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the first image row last.
        const int row = topDown ? y : height - 1 - y;
        auto* line = reinterpret_cast<uint8_t*>(pixels.data()) + qsizetype(row) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixel(x, y);
            const uint32_t r = v & 0xFF, g = v >> 8 & 0xFF, b = v >> 16 & 0xFF;
            switch (bits) {
            case 1:
                // Takes the low bit of the value; the first pixel of each byte sits in its most
                // significant bit.
                line[x / 8] = uint8_t(line[x / 8] | (v & 1) << (7 - x % 8));
                break;
            case 4:
                // The even pixel takes the high nibble.
                line[x / 2] = uint8_t(line[x / 2] | (v & 0xF) << (x % 2 ? 0 : 4));
                break;
            case 8:
                line[x] = uint8_t(v);
                break;
            case 16: {
                // Red 255 gives 31 << 11 = 0xF800, which matches the red mask written below.
                const uint32_t word = fields ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
                                             : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
                line[2 * x] = uint8_t(word);
                line[2 * x + 1] = uint8_t(word >> 8);
                break;
            }
            default:
                const int step = bits / 8;
                line[step * x] = uint8_t(b);
                line[step * x + 1] = uint8_t(g);
                line[step * x + 2] = uint8_t(r);
            }
        }
    }

    QByteArray out("BM");
    put32(out, uint32_t(headerEnd + pixels.size()));
    put32(out, 0);
    put32(out, uint32_t(headerEnd));
    put32(out, 40);
    put32(out, uint32_t(width));
    // A negative height marks top-down rows.
    put32(out, uint32_t(topDown ? -height : height));
    put16(out, 1);
    put16(out, uint32_t(bits));
    // Compression 3 tells readers to use the three masks; 0 means plain RGB.
    put32(out, fields ? 3 : 0);
    put32(out, uint32_t(pixels.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    if (fields) {
        put32(out, 0xF800);
        put32(out, 0x07E0);
        put32(out, 0x001F);
    }
    // Entries missing from palette are written as black; each entry is stored as blue, green, red,
    // then a zero byte.
    for (int i = 0; i < paletteBytes / 4; ++i) {
        const uint32_t c = size_t(i) < palette.size() ? palette[size_t(i)] : 0;
        out.append(char(c >> 16 & 0xFF)).append(char(c >> 8 & 0xFF)).append(char(c & 0xFF));
        out.append('\0');
    }
    return out + pixels;
}

void TestBitmap::save(const QString& path) const {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes());
}

void saveSolidBitmap(const QString& path, int width, int height, uint32_t colour) {
    TestBitmap bmp{width, height};
    bmp.pixel = [colour](int, int) { return colour; };
    bmp.save(path);
}

} // namespace kovrant::test
