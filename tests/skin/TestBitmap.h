#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kovrant::test {

// Writes Windows bitmap files for the tests, independent of the reader under test.
struct TestBitmap {
    enum class Sixteen { Rgb555, Bitfields565 };

    TestBitmap(int w, int h, int bitCount = 24, bool rowsTopDown = false,
               Sixteen sixteenBits = Sixteen::Bitfields565)
        : width(w)
        , height(h)
        , bits(bitCount)
        , topDown(rowsTopDown)
        , sixteen(sixteenBits) {}

    int width;
    int height;
    int bits;
    bool topDown;
    Sixteen sixteen;
    // Indexed depths: the palette (0x00BBGGRR) and pixel gives an index; other depths:
    // pixel gives the colour (0x00BBGGRR), reduced to the file's precision.
    std::vector<uint32_t> palette;
    std::function<uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };

    QByteArray bytes() const;
    void save(const QString& path) const;
};

// A 24-bit bitmap of one colour.
void saveSolidBitmap(const QString& path, int width, int height, uint32_t colour);

} // namespace kovrant::test
