// The legends of the keyboards: every character is drawn from the legend fonts themselves,
// and the keys of the page skins show their legends whole.

#include "skins/keyboard/KeyLegends.h"

#include "skins/KeycapPainter.h"
#include "skins/Pages.h"

#include <QRawFont>

#include <gtest/gtest.h>

using namespace kovrant::skins;

namespace {

// A fallback font would draw a script the installed legend fonts lack in another style, or
// as boxes on a machine without one.
TEST(KeyLegends, EveryCharacterIsInTheLegendFonts) {
    std::vector<QRawFont> fonts;
    for (const QString& family : legendFontFamilies()) {
        QFont font(family);
        font.setPixelSize(10);
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_EQ(raw.familyName(), family) << "not installed: " << family.toStdString();
        fonts.push_back(raw);
    }
    for (const KeyboardFamily* family : {&rv62Family(), &rv84Family()}) {
        for (const KeyboardModelSkins& model : family->models) {
            for (const KeyboardLayout& layout : model.layouts) {
                for (const std::string_view element : family->keyElements) {
                    const Legend legend = legendOf(layout.legends, element);
                    for (const QString& part : {legend.base, legend.shifted, legend.alt}) {
                        for (const char32_t c : part.toUcs4()) {
                            if (c == U' ')
                                continue;
                            EXPECT_TRUE(std::ranges::any_of(
                                fonts,
                                [c](const QRawFont& font) { return font.supportsCharacter(c); }))
                                << layout.folder << " " << layout.name << " " << element << ": U+"
                                << std::hex << uint32_t(c);
                        }
                    }
                }
            }
        }
    }
}

TEST(KeyLegends, KeysOfThePageSkinsShowTheirLegendsWhole) {
    int keys = 0;
    for (const Page& page : allPages()) {
        for (const Element& element : page.elements) {
            if (!element.keycap)
                continue;
            const Keycap& cap = *element.keycap;
            const LegendFit fit = fitLegend(cap.legend, cap.legendZone.width(), cap.legendSize);
            const std::string where = (page.definition + ": " + element.name).toStdString();
            EXPECT_TRUE(fit.shown == cap.legend)
                << where << ": shows \"" << fit.shown.base.toStdString() << ' '
                << fit.shown.shifted.toStdString() << ' ' << fit.shown.alt.toStdString() << '"';
            ++keys;
        }
    }
    EXPECT_GT(keys, 16 * 100);
}

} // namespace
