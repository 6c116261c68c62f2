/*
 * Reads a Windows bitmap into memory, checks every header field against the bytes actually
 * present, and keeps the file's bytes undecoded so that pixels are decoded only when asked for.
 * load fills a per-thread buffer and hands it to parse. parse validates the headers, works out the
 * palette or the per-channel masks, the row stride and whether rows are stored top-down, and then
 * keeps the bytes by sharing the buffer, not copying it. toImage, colourAt, holdsColour and
 * holdsColourRow all read through row, rawPixel and storedChannels. When the layout is one byte
 * per channel they take faster paths over whole rows. releaseReadBuffer frees the shared buffer
 * once a batch has been read.
 */
#include "WindowsBitmap.h"

#include "ColorRef.h"

#include <QFile>

#include <bit>
#include <cstring>

namespace kovrant {

namespace {

// The file header is 'B', 'M', sizes and the pixel offset at byte 10; the info header starts right
// after it.
constexpr qsizetype FileHeaderBytes = 14;
// Compression codes as the BMP info header stores them; any other code, RLE included, is rejected
// by parse.
constexpr uint32_t CompressionRgb = 0;
constexpr uint32_t CompressionBitFields = 3;
constexpr uint32_t CompressionAlphaBitFields = 6;

// Little-endian read of four bytes; the caller must have checked that at + 4 does not pass the
// end, which every read in parse does through its size checks.
uint32_t readU32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t readU16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + at;
    return uint16_t(p[0] | p[1] << 8);
}

// Scales a channel of the given width to 0..255: wider channels keep their top 8 bits (10-bit
// 0x3FF >> 2 = 255), narrower ones stretch linearly (5-bit 16 * 255 / 31 = 131, 31 gives 255), and
// a missing channel reads as 0.
int to8Bits(uint32_t value, int bits) {
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return int(value >> (bits - 8));
    return int(value * 255 / ((1u << bits) - 1));
}

} // namespace

// Turns a bit mask into its shift and width, e.g. 0x7C00 gives shift 10 and 5 bits; a zero mask
// gives an all-zero channel that always reads 0.
WindowsBitmap::Channel WindowsBitmap::channelOf(uint32_t mask) {
    if (mask == 0)
        return {};
    return {mask, std::countr_zero(mask), std::popcount(mask)};
}

namespace {

// A page reads its large pictures one after the other. Reading each into the same buffer
// spares the fresh pages a new buffer costs every time (the bitmap shares the buffer only
// while it lives; a load while another bitmap lives takes a new one).
thread_local QByteArray readBuffer;

} // namespace

// Assigning an empty array drops this thread's reference; the memory goes once no bitmap still
// shares it.
void WindowsBitmap::releaseReadBuffer() {
    readBuffer = QByteArray();
}

// Reads the whole file into the per-thread buffer and parses it from there; a failure to open, an
// empty or over-limit size, or a short read gives nullopt.
std::optional<WindowsBitmap> WindowsBitmap::load(const QString& path) {
    QByteArray& buffer = readBuffer;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    // The size is limited before resize, so a huge file never allocates.
    if (size <= 0 || size > MaxFileBytes)
        return std::nullopt;
    buffer.resize(size);
    if (file.read(buffer.data(), size) != size)
        return std::nullopt;
    // parse takes the array by value, so the bitmap shares the buffer's storage through Qt's
    // implicit sharing instead of copying it.
    return parse(buffer);
}

std::optional<WindowsBitmap> WindowsBitmap::parse(QByteArray file) {
    const qsizetype size = file.size();
    // Read-only access throughout: file shares the load buffer, and a writing access
    // would copy it whole.
    if (size < FileHeaderBytes + 12 || file.at(0) != 'B' || file.at(1) != 'M')
        return std::nullopt;
    // Only read here; it is checked after the row size is known, at the end.
    const uint32_t pixelOffset = readU32(file, 10);
    const uint32_t headerBytes = readU32(file, FileHeaderBytes);
    // 12 bytes is the smallest header, and the header must fit in what follows the file header.
    if (headerBytes < 12 || headerBytes > uint32_t(size - FileHeaderBytes))
        return std::nullopt;

    WindowsBitmap bmp;
    const qsizetype h = FileHeaderBytes;
    int64_t width = 0;
    int64_t height = 0;
    uint32_t compression = CompressionRgb;
    uint32_t paletteUsed = 0;
    int paletteEntryBytes = 4;
    if (headerBytes == 12) { // the OS/2 core header: 16-bit sizes, 3-byte palette entries
        width = readU16(file, h + 4);
        height = readU16(file, h + 6);
        bmp.bitCount_ = readU16(file, h + 10);
        paletteEntryBytes = 3;
    } else {
        // Sizes from 13 to 39 bytes match neither header layout.
        if (headerBytes < 40)
            return std::nullopt;
        // Read as signed: a negative height marks a top-down file.
        width = int32_t(readU32(file, h + 4));
        height = int32_t(readU32(file, h + 8));
        bmp.bitCount_ = readU16(file, h + 14);
        compression = readU32(file, h + 16);
        paletteUsed = readU32(file, h + 32);
    }
    bmp.topDown_ = height < 0;
    height = height < 0 ? -height : height;
    // Computed in 64 bits, so width * height cannot overflow; at most 16384 on a side, but
    // MaxPixels is lower than 16384 squared, so it also binds (e.g. 8192 x 8192 is refused).
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide ||
        width * height > MaxPixels)
        return std::nullopt;
    bmp.width_ = int(width);
    bmp.height_ = int(height);

    const int bits = bmp.bitCount_;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    // The masks and the palette begin right after the info header, unless moved on below.
    qsizetype tablesAt = h + headerBytes;
    if (compression == CompressionBitFields || compression == CompressionAlphaBitFields) {
        if (bits != 16 && bits != 32)
            return std::nullopt;
        // Masks follow a 40-byte header; larger headers carry them inside.
        const qsizetype masksAt = h + 40;
        if (masksAt + 12 > size)
            return std::nullopt;
        // Red, green and blue masks in that order, one 32-bit word each.
        for (int c = 0; c < 3; ++c)
            bmp.channels_[size_t(c)] = channelOf(readU32(file, masksAt + 4 * c));
        // With a 40-byte header the 12 mask bytes, or 16 for alpha bit fields, sit before the
        // palette, so the palette position moves past them.
        if (headerBytes == 40)
            tablesAt += compression == CompressionAlphaBitFields ? 16 : 12;
    } else if (compression != CompressionRgb) {
        return std::nullopt;
    } else if (bits == 16) {
        // Uncompressed 16-bit is 5-5-5: red is shift 10, green shift 5, blue shift 0, each 5 bits.
        // Indexed depths keep all-zero channels.
        bmp.channels_ = {channelOf(0x7C00), channelOf(0x03E0), channelOf(0x001F)};
    } else if (bits >= 24) {
        // 24 and 32 bits use one byte each; the top byte of a 32-bit pixel is ignored.
        bmp.channels_ = {channelOf(0xFF0000), channelOf(0xFF00), channelOf(0xFF)};
    }

    // The palette may list fewer entries than the depth allows: for example 8 bits with 16 used
    // reads 16 entries, and indices 16 to 255 stay 0.
    if (bits <= 8) {
        const uint32_t full = 1u << bits;
        const uint32_t entries = paletteUsed == 0 || paletteUsed > full ? full : paletteUsed;
        if (tablesAt + qsizetype(entries) * paletteEntryBytes > size)
            return std::nullopt;
        // Sized to the full 2^bits entries, so every index rawPixel can return is in range.
        bmp.palette_.resize(full, 0);
        for (uint32_t i = 0; i < entries; ++i) {
            const qsizetype at = tablesAt + qsizetype(i) * paletteEntryBytes;
            // Entries are stored blue, green, red, so the bytes are read in reverse.
            bmp.palette_[i] =
                colorRef(uint8_t(file.at(at + 2)), uint8_t(file.at(at + 1)), uint8_t(file.at(at)));
        }
    }

    // Rows are padded to 32 bits: 3 pixels at 24 bits is 72 bits, rounded up to 96, which is a
    // 12-byte stride.
    bmp.stride_ = qsizetype((width * bits + 31) / 32 * 4);
    // The last row need not carry its padding: for 3 pixels at 24 bits that row is 9 bytes, not
    // 12.
    const qsizetype lastRowBytes = qsizetype((width * bits + 7) / 8);
    // Ensures every byte a row read touches lies inside the file, so the pixel readers need no
    // checks of their own.
    if (pixelOffset < FileHeaderBytes || qsizetype(pixelOffset) > size ||
        (size - pixelOffset) < bmp.stride_ * (height - 1) + lastRowBytes)
        return std::nullopt;
    bmp.pixelOffset_ = pixelOffset;
    bmp.file_ = std::move(file);
    return bmp;
}

// True only when the masks are 8-8-8 in the usual order, so each pixel's bytes are blue, green,
// red and plain byte copies are exact.
bool WindowsBitmap::byteChannels() const {
    return bitCount_ >= 24 && channels_[0].mask == 0xFF0000 && channels_[1].mask == 0xFF00 &&
           channels_[2].mask == 0xFF;
}

// Bottom-up files store the last row first: with height 10, y = 0 maps to stored row 9.
const uint8_t* WindowsBitmap::row(int y) const {
    const int stored = topDown_ ? y : height_ - 1 - y;
    return reinterpret_cast<const uint8_t*>(file_.constData()) + pixelOffset_ + stored * stride_;
}

// Packed depths take the leftmost pixel from the high bits (1-bit x = 10 is byte 1, bit 5), and
// wider pixels are little-endian.
uint32_t WindowsBitmap::rawPixel(int x, int y) const {
    const uint8_t* line = row(y);
    switch (bitCount_) {
    case 1:
        return line[x >> 3] >> (7 - (x & 7)) & 1u;
    case 4:
        return x & 1 ? line[x >> 1] & 0x0Fu : uint32_t(line[x >> 1] >> 4);
    case 8:
        return line[x];
    case 16:
        return uint32_t(line[2 * x] | line[2 * x + 1] << 8);
    case 24:
        return uint32_t(line[3 * x] | line[3 * x + 1] << 8 | line[3 * x + 2] << 16);
    default:
        return uint32_t(line[4 * x]) | uint32_t(line[4 * x + 1]) << 8 |
               uint32_t(line[4 * x + 2]) << 16 | uint32_t(line[4 * x + 3]) << 24;
    }
}

// Each channel is masked and shifted down: a 5-5-5 pixel 0x7FFF gives 31, 31, 31.
std::array<uint32_t, 3> WindowsBitmap::storedChannels(int x, int y) const {
    const uint32_t raw = rawPixel(x, y);
    std::array<uint32_t, 3> rgb{};
    for (size_t c = 0; c < 3; ++c)
        rgb[c] = (raw & channels_[c].mask) >> channels_[c].shift;
    return rgb;
}

// Skin pages are large and built at start-up, so the depths the skins use are converted a
// row at a time; the rarer depths and bit-field layouts go pixel by pixel.
QImage WindowsBitmap::toImage() const {
    // Format_RGB888 has three bytes per pixel in the order red, green, blue, which each branch
    // below writes.
    QImage image(width_, height_, QImage::Format_RGB888);
    if (bitCount_ == 24) {
        // The file's rows are BGR: copy them whole and let Qt swap red and blue in place.
        for (int y = 0; y < height_; ++y)
            std::memcpy(image.scanLine(y), row(y), size_t(width_) * 3);
        image.rgbSwap();
        return image;
    }
    // 24-bit was handled above, so this holds only for 32 bits with 8-8-8 masks, and the step is
    // then 4.
    const bool bytes = byteChannels();
    const int step = bitCount_ / 8;
    for (int y = 0; y < height_; ++y) {
        uchar* out = image.scanLine(y);
        if (bytes) {
            const uint8_t* in = row(y);
            for (int x = 0; x < width_; ++x, in += step, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
            continue;
        }
        for (int x = 0; x < width_; ++x, out += 3) {
            // Indexed pixels take their colour from the palette, which is already stored
            // 0x00BBGGRR.
            if (bitCount_ <= 8) {
                const uint32_t c = palette_[rawPixel(x, y)];
                out[0] = uchar(colorRefRed(c));
                out[1] = uchar(colorRefGreen(c));
                out[2] = uchar(colorRefBlue(c));
                continue;
            }
            // 16-bit and bit-field pixels are scaled from their channel width to 8 bits.
            const auto rgb = storedChannels(x, y);
            for (size_t c = 0; c < 3; ++c)
                out[c] = uchar(to8Bits(rgb[c], channels_[c].bits));
        }
    }
    return image;
}

uint32_t WindowsBitmap::colourAt(int x, int y) const {
    if (bitCount_ <= 8)
        return palette_[rawPixel(x, y)] & 0xFFFFFF;
    const auto rgb = storedChannels(x, y);
    return colorRef(uint8_t(to8Bits(rgb[0], channels_[0].bits)),
                    uint8_t(to8Bits(rgb[1], channels_[1].bits)),
                    uint8_t(to8Bits(rgb[2], channels_[2].bits)));
}

// Compares at the file's precision, not after scaling. For a 5-bit channel, a key red of 0xFF
// becomes 0xFF >> 3 = 31, so every key from 0xF8 to 0xFF matches a stored 31. A 10-bit channel
// keeps only its top 8 bits before the compare.
bool WindowsBitmap::holdsColour(int x, int y, uint32_t key) const {
    if (bitCount_ <= 8)
        return (palette_[rawPixel(x, y)] & 0xFFFFFF) == (key & 0xFFFFFF);
    const auto rgb = storedChannels(x, y);
    const int keyRgb[3] = {colorRefRed(key), colorRefGreen(key), colorRefBlue(key)};
    for (size_t c = 0; c < 3; ++c) {
        const int bits = channels_[c].bits;
        const uint32_t stored = bits >= 8 ? rgb[c] >> (bits - 8) : rgb[c];
        const uint32_t wanted = bits >= 8 ? uint32_t(keyRgb[c]) : uint32_t(keyRgb[c]) >> (8 - bits);
        if (stored != wanted)
            return false;
    }
    return true;
}

// Same results as holdsColour, one byte per pixel. With 8-8-8 layouts it compares the raw bytes of
// the row directly, without decoding each pixel.
void WindowsBitmap::holdsColourRow(int y, uint32_t key, std::vector<uint8_t>& out) const {
    out.resize(size_t(width_));
    if (!byteChannels()) {
        for (int x = 0; x < width_; ++x)
            out[size_t(x)] = holdsColour(x, y, key);
        return;
    }
    const auto red = uint8_t(colorRefRed(key));
    const auto green = uint8_t(colorRefGreen(key));
    const auto blue = uint8_t(colorRefBlue(key));
    const int step = bitCount_ / 8;
    const uint8_t* in = row(y);
    for (size_t x = 0; x < out.size(); ++x, in += step)
        out[x] = in[0] == blue && in[1] == green && in[2] == red;
}

} // namespace kovrant
