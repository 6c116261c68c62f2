// "skin_color_choice.ini" (a colour) and "skin_colorEx_choice.ini" (a whole light
// effect): the colour editor.

#include "skins/ElementPainter.h"
#include "skins/Pages.h"

#include <QPainter>

namespace kovrant::skins {

namespace {

constexpr int kWidth = 620;
// Swatches per palette row, 29 in all, each named by its row and column.
constexpr int kPaletteRows[] = {8, 8, 8, 5};
// The spin element and its face pictures both use this rectangle, so the faces match the element's
// size.
constexpr QRect kPlayTime{168, 514, 96, 26};

// Lays the swatches on a 35-pixel grid from (20, 100), each 32 pixels square: row 3, column 4 sits
// at (20 + 4 * 35, 100 + 3 * 35) = (160, 205).
std::vector<Element> palette() {
    std::vector<Element> swatches;
    for (int r = 0; r < int(std::size(kPaletteRows)); ++r) {
        for (int c = 0; c < kPaletteRows[r]; ++c) {
            swatches.push_back(swatch(QStringLiteral("[%1][%2]").arg(r).arg(c),
                                      {20 + c * 35, 100 + r * 35, 32, 32}));
        }
    }
    return swatches;
}

// One colour channel's row at height y, with names suffixed from name: a caption spin, a 300-pixel
// slider set 3 pixels lower so its 20 pixels centre in the 26-pixel row, and an edit field.
std::vector<Element> channel(const QString& name, int y) {
    return {
        spin(name + QStringLiteral("_caption"), {20, y, 70, 26}),
        slider(name, {100, y + 3, 300, 20}),
        field(name + QStringLiteral("_edit"), {410, y, 60, 26}),
    };
}

// The colour controls both dialogs share, with the closing buttons at closeY.
Page colourPage(const QString& definition, int height, int closeY) {
    Page page{definition, {kWidth, height}, true};
    // One panel behind the colour controls, from y 52 down to 408, 12 pixels in from each side.
    page.panels = {{12, 52, kWidth - 24, 356}};
    page.elements = {
        label("Caption Color Control", {20, 12, 400, 30}, row(124, 12, true)),
        glyphButton("BUTTON_EXIT", {kWidth - 44, 14, 28, 24}, Glyph::Close),
        button("standard color", {20, 60, 136, 30}, {}, Glyph::Grid),
        button("custom color", {164, 60, 136, 30}, {}, Glyph::Sliders),
        area("color_select", {316, 60, 200, 178}),
        area("color_select_bar", {524, 60, 20, 178}),
        swatch("current color", {554, 60, 50, 60}),
        glyphButton("AppendToUser", {554, 128, 50, 30}, Glyph::Plus),
        field("rgb_edit", {480, 252, 124, 26}),
    };
    append(page.elements, palette());
    append(page.elements, channel("red", 252));
    append(page.elements, channel("green", 284));
    append(page.elements, channel("blue", 316));
    // Nine swatches, each 46 pixels right of the last, starting at (20, 356).
    append(page.elements, series("UserDef", 9, {20, 356, 40, 40}, {46, 0}, swatch));
    // The closing buttons come last, at the caller's closeY, so each dialog can put them under its
    // own controls.
    append(page.elements, {
                              button("BUTTON_OK", {400, closeY, 100, 32}, row(80, 10, true)),
                              button("BUTTON_CANCEL", {508, closeY, 96, 32}, row(82, 10, true)),
                          });
    return page;
}

} // namespace

Page colourChoicePage() {
    // 460 high, with the closing buttons at 416, 8 pixels under the panel's bottom edge (52 + 356
    // = 408).
    return colourPage(QStringLiteral("skin_color_choice.ini"), 460, 416);
}

Page colourExChoicePage() {
    // Taller, so a second panel from y 410 to 550 holds the light-effect controls, with the
    // closing buttons at 560 under it.
    Page page = colourPage(QStringLiteral("skin_colorEx_choice.ini"), 604, 560);
    page.panels.push_back({12, 410, kWidth - 24, 140});
    // The play-time edit lies inside the spin's rectangle, 2 pixels in from its left (170 against
    // 168) and its top (516 against 514).
    append(page.elements,
           {
               label("Light Speed Caption", {20, 416, 140, 22}, row(118)),
               slider("Light Speed TrackBar", {168, 417, 260, 20}),
               label("Light Bright Caption", {20, 448, 140, 22}, row(234)),
               slider("Light Bright TrackBar", {168, 449, 260, 20}),
               label("Direction Caption", {20, 480, 140, 22}, row(123)),
               glyphButton("Direction Left", {168, 476, 60, 30}, Glyph::ChevronLeft),
               glyphButton("Direction Right", {236, 476, 60, 30}, Glyph::ChevronRight),
               label("Play Time Caption", {20, 516, 140, 22}, row(296)),
               spin("Play Time UpDownBox", kPlayTime, sample("65535")),
               field("Play Time Edit", {170, 516, 76, 22}),
               label("Play Time Caption1", {272, 516, 80, 22}, row(298)),
           });
    // The play-time field's own faces, applied over its rectangle from their top-left.
    append(page.pictures,
           faceVariants("colorEx_choice_UD", kPlayTime.size(),
                        [](QPainter& painter, QSize size, State state) {
                            // Paints the spin at the origin, so each face fills a picture of the
                            // spin's own size.
                            paintElement(painter,
                                         spin("Play Time UpDownBox", QRect(QPoint(0, 0), size)),
                                         state);
                        }));
    return page;
}

} // namespace kovrant::skins
