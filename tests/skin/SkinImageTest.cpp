// Reading skin pictures: every bitmap depth, JPEG, cropping, and files that lie.
#include "skin/SkinImage.h"

#include "TestBitmap.h"
#include "skin/ColorRef.h"
#include "skin/WindowsBitmap.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

using test::TestBitmap;

// Reduces a pixel to a colorRef so it compares directly with the colour constants.
uint32_t at(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return colorRef(c.red(), c.green(), c.blue());
}

constexpr uint32_t Red = colorRef(255, 0, 0);
constexpr uint32_t Green = colorRef(0, 255, 0);
constexpr uint32_t Blue = colorRef(0, 0, 255);
constexpr uint32_t White = colorRef(255, 255, 255);

// A 5 x 3 picture: a red left column, a blue bottom-right pixel, the rest green.
uint32_t sampleColour(int x, int y) {
    return x == 0 ? Red : (x == 4 && y == 2) ? Blue : Green;
}

struct DepthCase {
    const char* label;
    int bits;
    TestBitmap::Sixteen sixteen;
    bool topDown;
};

class BitmapDepth : public ::testing::TestWithParam<DepthCase> {};

// Paletted depths use index 0 for green, 1 for red and 2 for blue, and the pixels name those
// indexes; the other depths store the colours themselves.
TestBitmap sampleBitmap(const DepthCase& c) {
    TestBitmap bmp{5, 3, c.bits, c.topDown, c.sixteen};
    if (c.bits <= 8) {
        bmp.palette = {Green, Red, Blue};
        // 1 bit has two entries: blue falls back to green there.
        bmp.pixel = [](int x, int y) { return x == 0 ? 1u : (x == 4 && y == 2) ? 2u : 0u; };
        if (c.bits == 1)
            bmp.pixel = [](int x, int) { return x == 0 ? 1u : 0u; };
    } else {
        bmp.pixel = sampleColour;
    }
    return bmp;
}

TEST_P(BitmapDepth, DecodesToTheFilesColours) {
    // The bitmap is parsed from bytes in memory, with no file involved.
    const auto bitmap = WindowsBitmap::parse(sampleBitmap(GetParam()).bytes());
    ASSERT_TRUE(bitmap);
    const QImage image = bitmap->toImage();
    ASSERT_EQ(image.format(), QImage::Format_RGB888);
    ASSERT_EQ(image.size(), QSize(5, 3));
    EXPECT_EQ(at(image, 0, 0), Red);
    // (0, 2) is the bottom-left pixel, so this checks that row order is handled for bottom-up and
    // top-down files alike.
    EXPECT_EQ(at(image, 0, 2), Red);
    EXPECT_EQ(at(image, 2, 1), Green);
    EXPECT_EQ(at(image, 4, 2), GetParam().bits == 1 ? Green : Blue);
}

INSTANTIATE_TEST_SUITE_P(
    AllDepths, BitmapDepth,
    ::testing::Values(DepthCase{"1", 1, {}, false}, DepthCase{"4", 4, {}, false},
                      DepthCase{"8", 8, {}, false},
                      DepthCase{"16rgb555", 16, TestBitmap::Sixteen::Rgb555, false},
                      DepthCase{"16rgb565", 16, TestBitmap::Sixteen::Bitfields565, false},
                      DepthCase{"24", 24, {}, false}, DepthCase{"24topDown", 24, {}, true},
                      DepthCase{"32", 32, {}, false}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(SkinImage, CutsToThePositiveMaximumKeepingTheTopLeft) {
    QTemporaryDir dir;
    TestBitmap bmp{5, 3};
    bmp.pixel = sampleColour;
    bmp.save(dir.filePath("p.bmp"));

    // Only a positive dimension limits the picture: width 2 cuts it to two columns, height 0 keeps
    // all three rows, and a limit larger than the picture changes nothing.
    const QImage cut = loadSkinImage(dir.filePath("p.bmp"), QSize(2, 0));
    ASSERT_EQ(cut.size(), QSize(2, 3));
    EXPECT_EQ(at(cut, 0, 0), Red);
    EXPECT_EQ(loadSkinImage(dir.filePath("p.bmp"), QSize(9, 9)).size(), QSize(5, 3));
    EXPECT_TRUE(loadSkinImage(dir.filePath("missing.bmp")).isNull());
}

TEST(SkinImage, ReadsJpegByExtensionInAnyCase) {
    QTemporaryDir dir;
    QImage picture(16, 8, QImage::Format_RGB888);
    picture.fill(QColor(200, 30, 30));
    // The upper-case .JPEG extension must still be read as JPEG. JPEG is lossy, so colours are
    // checked within 6.
    ASSERT_TRUE(picture.save(dir.filePath("p.JPEG"), "JPG", 95));

    const QImage decoded = loadSkinImage(dir.filePath("p.JPEG"));
    ASSERT_EQ(decoded.size(), QSize(16, 8));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB888);
    EXPECT_NEAR(decoded.pixelColor(8, 4).red(), 200, 6);
    EXPECT_NEAR(decoded.pixelColor(8, 4).green(), 30, 6);

    // A bitmap under a JPEG name is not a JPEG.
    TestBitmap{4, 4}.save(dir.filePath("bitmap.jpg"));
    // The reader is chosen by the file's extension, so bitmap bytes under a .jpg name fail to
    // decode.
    EXPECT_TRUE(loadSkinImage(dir.filePath("bitmap.jpg")).isNull());
}

// Picture data that ends early is no picture: cut inside the headers or inside the data,
// or a header that claims a picture far larger than its data (which libjpeg would fill
// with grey after working through all of it).
TEST(SkinImage, JpegWhoseDataEndsEarlyIsNoPicture) {
    QTemporaryDir dir;
    QImage picture(16, 8, QImage::Format_RGB888);
    picture.fill(QColor(200, 30, 30));
    ASSERT_TRUE(picture.save(dir.filePath("whole.jpg"), "JPG", 95));
    QFile whole(dir.filePath("whole.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // FF DA starts the scan data and FF C0 a baseline frame header. In that header, bytes 5 to 8
    // after the marker hold height and then width, big-endian, so the patched copy claims 16000 x
    // 2000 pixels.
    const qsizetype scan = bytes.indexOf("\xFF\xDA");
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    ASSERT_GT(scan, 0);
    ASSERT_GT(frame, 0);
    QByteArray huge = bytes;
    huge[frame + 5] = char(2000 >> 8);
    huge[frame + 6] = char(2000 & 0xFF);
    huge[frame + 7] = char(16000 >> 8);
    huge[frame + 8] = char(16000 & 0xFF);

    // The three inputs are: half of the bytes before the scan, the file cut halfway through its
    // scan data, and the whole file under the enlarged header.
    const std::pair<const char*, QByteArray> cases[] = {
        {"in the headers", bytes.left(scan / 2)},
        {"in the data", bytes.left(scan + (bytes.size() - scan) / 2)},
        {"far short of the header's size", huge},
    };
    for (const auto& [name, data] : cases) {
        QFile file(dir.filePath("cut.jpg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
        file.close();
        EXPECT_TRUE(loadSkinImage(file.fileName()).isNull()) << name;
    }
}

// Header fields that claim more than the file holds, or sizes no skin needs.
TEST(WindowsBitmap, RejectsFilesThatLie) {
    const QByteArray good = TestBitmap{4, 4}.bytes();
    // Writes value little-endian into width bytes at offset. The offsets are the standard bitmap
    // header fields: 0 magic, 10 pixel data offset, 14 info header size, 18 width, 22 height, 28
    // bit count and 30 compression, where 1 is RLE8 and 3 is bit fields.
    const auto patched = [&](int offset, uint32_t value, int width = 4) {
        QByteArray b = good;
        for (int i = 0; i < width; ++i)
            b[offset + i] = char(value >> (8 * i) & 0xFF);
        return b;
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"wrong magic", patched(0, 'X', 1)},
        {"truncated pixels", good.left(good.size() - 20)},
        {"header only", good.left(30)},
        {"huge width", patched(18, 0x7FFFFFFF)},
        {"huge height", patched(22, 100000)},
        {"zero width", patched(18, 0)},
        {"negative width", patched(18, uint32_t(-4))},
        {"most negative height", patched(22, 0x80000000)},
        {"pixel offset past end", patched(10, 0xFFFFFFF0)},
        {"info header past end", patched(14, 0x7FFFFFFF)},
        {"odd depth", patched(28, 7, 2)},
        {"RLE compression", patched(30, 1)},
        {"bit fields at 24 bits", patched(30, 3)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(WindowsBitmap::parse(c.bytes)) << c.what;
}

TEST(WindowsBitmap, SurvivesRandomDamage) {
    TestBitmap bmp{7, 5, 8};
    bmp.palette = {Red, Green};
    bmp.pixel = [](int x, int) { return uint32_t(x * 40); };
    const QByteArray good = bmp.bytes();
    // The fixed seed makes every run damage the bytes the same way. Each round overwrites four
    // random bytes, and every third round also cuts the file at a random length.
    QRandomGenerator random(1234);
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = good;
        for (int n = 0; n < 4; ++n)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        if (round % 3 == 0)
            damaged.truncate(random.bounded(int(damaged.size())));
        // Any damaged file that still parses must decode to no more than MaxPixels pixels, and
        // reading a colour from it must not fail.
        if (const auto parsed = WindowsBitmap::parse(damaged)) {
            const QImage image = parsed->toImage();
            EXPECT_LE(qint64(image.width()) * image.height(), WindowsBitmap::MaxPixels);
            parsed->holdsColour(0, 0, White);
        }
    }
}

} // namespace
} // namespace kovrant
