// Window outlines from "Mask" bitmaps of every supported depth.
#include "skin/MaskRegion.h"

#include "TestBitmap.h"
#include "skin/ColorRef.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

using test::TestBitmap;

constexpr uint32_t White = colorRef(255, 255, 255);
constexpr uint32_t Black = colorRef(0, 0, 0);

// 6 x 4, key colour white: row 1 holds runs at x 1..2 and x 4..5, row 2 one pixel at 3.
bool opaque(int x, int y) {
    return (y == 1 && (x == 1 || x == 2 || x >= 4)) || (y == 2 && x == 3);
}

QRegion expectedRegion() {
    QRegion r;
    r += QRect(1, 1, 2, 1);
    r += QRect(4, 1, 2, 1);
    r += QRect(3, 2, 1, 1);
    return r;
}

struct MaskCase {
    const char* label;
    int bits;
    TestBitmap::Sixteen sixteen;
};

class MaskDepth : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskDepth, CollectsTheRunsThatAreNotKeyColour) {
    QTemporaryDir dir;
    TestBitmap bmp{6, 4, GetParam().bits, false, GetParam().sixteen};
    if (bmp.bits == 8) {
        // Two palette entries hold white: both are the key colour.
        bmp.palette = {White, Black, White};
        bmp.pixel = [](int x, int y) { return opaque(x, y) ? 1u : uint32_t(x % 2 == 0 ? 0 : 2); };
    } else {
        bmp.pixel = [](int x, int y) { return opaque(x, y) ? Black : White; };
    }
    bmp.save(dir.filePath("mask.bmp"));

    const auto region = maskRegion(dir.filePath("mask.bmp"), White);
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->xored(expectedRegion()).isEmpty());
    EXPECT_EQ(region->rectCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    SupportedDepths, MaskDepth,
    ::testing::Values(MaskCase{"8", 8, {}}, MaskCase{"16rgb555", 16, TestBitmap::Sixteen::Rgb555},
                      MaskCase{"16rgb565", 16, TestBitmap::Sixteen::Bitfields565},
                      MaskCase{"24", 24, {}}, MaskCase{"32", 32, {}}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(MaskRegion, ComparesTheKeyAtTheFilesPrecision) {
    QTemporaryDir dir;
    // Near-white that a 5-6-5 file stores exactly as white is key colour there, but not
    // in a 24-bit file.
    const uint32_t nearWhite = colorRef(252, 254, 250);
    for (const int bits : {16, 24}) {
        TestBitmap bmp{3, 1, bits};
        bmp.pixel = [&](int x, int) { return x == 1 ? nearWhite : White; };
        bmp.save(dir.filePath("m.bmp"));
        const auto region = maskRegion(dir.filePath("m.bmp"), White);
        ASSERT_TRUE(region);
        EXPECT_EQ(region->isEmpty(), bits == 16) << bits;
    }
}

TEST(MaskRegion, AllKeyColourIsEmptyAndOtherDepthsOrBadFilesGiveNone) {
    QTemporaryDir dir;
    test::saveSolidBitmap(dir.filePath("white.bmp"), 8, 8, White);
    const auto empty = maskRegion(dir.filePath("white.bmp"), White);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());

    TestBitmap fourBit{4, 4, 4};
    fourBit.palette = {Black};
    fourBit.save(dir.filePath("four.bmp"));
    EXPECT_FALSE(maskRegion(dir.filePath("four.bmp"), White));
    EXPECT_FALSE(maskRegion(dir.filePath("none.bmp"), White));
}

} // namespace
} // namespace kovrant
