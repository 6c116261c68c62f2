// "skin_main_empty.ini": what the main window shows at "Page Pos" while no device is listed.

#include "skin/theme/Theme.h"
#include "skins/Pages.h"

#include <QPainter>

namespace kovrant::skins {

namespace {

constexpr QSize kSize{928, 392};

void paintRule(QPainter& painter, QSize size) {
    // A 240-pixel rule, one pixel high, centred across the page at y 196, between the models line
    // (ending at 168 + 22 = 190) and the hint (from 212).
    painter.fillRect(QRect(size.width() / 2 - 120, 196, 240, 1), theme::kPanelEdge);
}

} // namespace

Page emptyStatePage() {
    Page page{"skin_main_empty.ini", kSize};
    page.panels = {{0, 0, kSize.width(), kSize.height()}};
    page.backdrop = paintRule;
    page.elements = {
        glyphButton("Empty Picture", {kSize.width() / 2 - 32, 56, 64, 64}, Glyph::Mouse),
        label("Empty Title", {64, 132, kSize.width() - 128, 32},
              sample("No Vyr device connected", 16, true)),
        label("Empty Models", {64, 168, kSize.width() - 128, 22},
              sample("Supported models: RV31, RV53, RV97, RV62, RV84, Zaro", 10)),
        label("Empty Hint", {144, 212, kSize.width() - 288, 96},
              wrapped(sample("A Vyr device is plugged in, but Kovrant may not open it.", 10))),
    };
    // Of the four elements, only the hint is listed as hidden at rest.
    page.hiddenAtRest = {"Empty Hint"};
    return page;
}

} // namespace kovrant::skins
