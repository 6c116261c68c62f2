#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kovrant {

// A Windows bitmap file (1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed or with bit
// fields) kept as the file stores it. The skin files are data beside the program, so the
// reader trusts nothing in them: every size is checked against the bytes present and
// against fixed limits before a pixel is touched; RLE files are not read.
class WindowsBitmap {
public:
    static constexpr int MaxSide = 16384;
    static constexpr qint64 MaxPixels = 32 * 1024 * 1024;
    static constexpr qint64 MaxFileBytes = 160 * 1024 * 1024;

    static std::optional<WindowsBitmap> parse(QByteArray file);
    static std::optional<WindowsBitmap> load(const QString& path);
    // Lets go of the buffer load reuses, once a batch of pictures is read.
    static void releaseReadBuffer();

    int width() const { return width_; }
    int height() const { return height_; }
    int bitCount() const { return bitCount_; }

    // The picture as 24-bit RGB, the one format the skin engine draws with.
    QImage toImage() const;
    // One pixel as toImage gives it (0x00BBGGRR), without converting the picture.
    uint32_t colourAt(int x, int y) const;
    // Whether the pixel holds the colour (0x00BBGGRR) as the file would store it: through
    // the palette for indexed files, at the file's channel precision otherwise.
    bool holdsColour(int x, int y, uint32_t colorRef) const;
    // holdsColour for every pixel of row y, into out (resized to the width).
    void holdsColourRow(int y, uint32_t colorRef, std::vector<uint8_t>& out) const;

private:
    struct Channel {
        uint32_t mask = 0;
        int shift = 0;
        int bits = 0;
    };

    WindowsBitmap() = default;
    const uint8_t* row(int y) const;
    // 24 or 32 bits with one byte per channel in the usual order: the fast paths.
    bool byteChannels() const;
    uint32_t rawPixel(int x, int y) const;
    // The pixel's red, green and blue at the file's precision of each channel.
    std::array<uint32_t, 3> storedChannels(int x, int y) const;
    static Channel channelOf(uint32_t mask);

    QByteArray file_;
    qsizetype pixelOffset_ = 0;
    qsizetype stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    bool topDown_ = false;
    std::vector<uint32_t> palette_; // 0x00BBGGRR
    std::array<Channel, 3> channels_{};
};

} // namespace kovrant
