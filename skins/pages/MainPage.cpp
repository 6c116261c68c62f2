// "skin_main.ini": the main window's frame, device header, page tabs and global buttons.

#include "skin/theme/Theme.h"
#include "skins/ElementPainter.h"
#include "skins/PageWriter.h"
#include "skins/Pages.h"

#include <QPainter>

namespace kovrant::skins {

namespace {

constexpr QRect kTabArea{16, 140, 928, 44};
constexpr QRect kUpdateTool{592, 592, 64, 30};

// The tab-area art of one layout: the area's crop of the page with only the elements that
// layout shows.
struct TabLayout {
    const char* file;
    QStringList shown;
};

const TabLayout kTabLayouts[] = {
    {"Main_FuncPage_No_Group",
     {"Page2", "Page3", "Page4", "Page5", "Profile Select", "Profile Management-1"}},
    {"Main_FuncPage_6",
     {"Page1", "Page2", "Page3", "Page4", "Page5", "Profile Select1", "Profile Management"}},
    {"Main_FuncPage_With_Group",
     {"Page2", "Page3", "Page4", "Page5", "Macro Group1", "Macro Group2", "Macro Group3",
      "Profile Select", "Profile Management"}},
};

void paintFrame(QPainter& painter, QSize size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::kHeader);
    painter.setClipRect(QRect(0, 0, size.width(), 52));
    painter.drawRoundedRect(QRectF(1, 1, size.width() - 2, 52 + theme::kWindowRadius),
                            theme::kWindowRadius, theme::kWindowRadius);
    painter.setClipping(false);
    painter.fillRect(QRectF(1, 52, size.width() - 2, 2), theme::kAccentDim);
    painter.fillRect(QRectF(16, 586, size.width() - 32, 1), theme::kPanelEdge);
    painter.fillRect(kTabArea, theme::kPanel);
    painter.fillRect(QRect(kTabArea.left(), kTabArea.bottom(), kTabArea.width(), 1),
                     theme::kPanelEdge);
    painter.restore();
}

std::vector<Picture> tabAreaArt(const Page& page, const TabLayout& layout) {
    return faceVariants(QLatin1String(layout.file), kTabArea.size(),
                        [page, layout](QPainter& painter, QSize, State state) {
                            const QImage whole = renderState(page, state, [&](const Element& e) {
                                return layout.shown.contains(e.name);
                            });
                            painter.drawImage(0, 0, whole.copy(kTabArea));
                        });
}

// The plain face says there is nothing to fetch; the "-1" face carries a badge.
std::vector<Picture> updateToolArt(const QString& base, bool available) {
    return faceVariants(base, kUpdateTool.size(),
                        [available](QPainter& painter, QSize size, State state) {
                            paintElement(painter,
                                         button("Update Tool", QRect(QPoint(0, 0), size),
                                                sample("9"), Glyph::Update),
                                         state);
                            if (available) {
                                painter.setRenderHint(QPainter::Antialiasing);
                                painter.setPen(Qt::NoPen);
                                painter.setBrush(theme::kDanger);
                                painter.drawEllipse(QPointF(size.width() - 9, 8), 4, 4);
                            }
                        });
}

} // namespace

Page mainPage() {
    Page page{"skin_main.ini", {960, 640}, true};
    page.backdrop = paintFrame;
    page.panels = {{16, 60, 96, 72}};
    page.elements = {
        glyphButton("Web1", {16, 10, 40, 34}, Glyph::Logo),
        glyphButton("Help", {814, 14, 30, 24}, Glyph::Help),
        glyphButton("Language", {848, 14, 30, 24}, Glyph::Globe),
        glyphButton("Min", {882, 14, 30, 24}, Glyph::Minimise),
        glyphButton("Exit", {916, 14, 30, 24}, Glyph::Close),

        area("Device Image", {16, 60, 96, 72}),
        label("Device Caption", {124, 62, 250, 28}, row(127, 14, true)),
        label("Device Caption1", {124, 94, 250, 20}, row(127)),
        glyphButton("Prev Device Page", {380, 60, 28, 36}, Glyph::ChevronLeft),
        dropDown("Device Select Popup", {412, 60, 180, 36}, sample("RV31", 10, true)),
        glyphButton("Next Device Page", {596, 60, 28, 36}, Glyph::ChevronRight),
        label("Page Caption", {640, 58, 304, 24}, row(233, 12, true)),
        label("Update FW State Caption", {640, 84, 304, 20}, sample("Updating firmware 100%")),
        // What the last Apply did, for a few seconds; firmware updates use the place then.
        label("Status Caption", {640, 84, 304, 20}, sample("Saved to RV31", 9, true)),
        label("Update PATH str", {380, 108, 256, 24}, row(131)),
        field("Update FW local file name", {640, 110, 152, 22}),
        button("Update FW BORWSE", {796, 110, 80, 22}, row(130)),
        percent("Update FW ProgressBar", {880, 110, 64, 22}),

        area("Func Page Area", kTabArea),
        tab("Page1", {16, 144, 136, 40}, row(233, 10, true)),
        tab("Page2", {156, 144, 136, 40}, row(87, 10, true)),
        tab("Page3", {296, 144, 136, 40}, row(88, 10, true)),
        tab("Page4", {436, 144, 136, 40}, row(89, 10, true)),
        tab("Page5", {576, 144, 136, 40}, row(233, 10, true)),
        glyphButton("Macro Group1", {22, 148, 40, 32}, Glyph::Pips1),
        glyphButton("Macro Group2", {64, 148, 40, 32}, Glyph::Pips2),
        glyphButton("Macro Group3", {106, 148, 40, 32}, Glyph::Pips3),
        dropDown("Profile Select", {724, 146, 150, 32}, sample("PROFILE1", 10, true)),
        dropDown("Profile Select1", {724, 146, 150, 32}, sample("PROFILE1", 10, true)),
        glyphButton("Profile Management", {880, 146, 60, 32}, Glyph::Menu),
        glyphButton("Profile Management-1", {880, 146, 60, 32}, Glyph::Menu),

        area("Page Pos", {16, 192, 928, 392}),

        // Two lines: firmware warnings join the version line.
        label("SW/FW Version", {16, 590, 286, 34}, wrapped(sample("SW: 0.1.0   FW: 0200"))),
        label("SW Version", {16, 610, 160, 16}, sample("SW: 0.1.0")),
        label("HW Version", {180, 610, 160, 16}, sample("FW: 0200")),
        label("RESET DEFAULT String", {310, 592, 206, 30}, row(129)),
        button("RESET DEFAULT", {520, 592, 64, 30}, row(128, 10, true)),
        button("Update Tool", kUpdateTool, sample("9"), Glyph::Update),
        button("Ok", {660, 592, 92, 30}, row(80, 10, true)),
        button("Apply", {756, 592, 92, 30}, row(81, 10, true)),
        button("Cancel", {852, 592, 92, 30}, row(82, 10, true)),
    };
    // At rest: a mouse with three pages and light sync, no firmware update running.
    page.hiddenAtRest = {"Func Page Area",
                         "Page1",
                         "Macro Group1",
                         "Macro Group2",
                         "Macro Group3",
                         "Profile Select1",
                         "Profile Management",
                         "SW Version",
                         "HW Version",
                         "Update PATH str",
                         "Update FW local file name",
                         "Update FW BORWSE",
                         "Update FW ProgressBar",
                         "Update FW State Caption",
                         "Status Caption",
                         "Update Tool"};
    std::vector<Picture> pictures;
    for (const TabLayout& layout : kTabLayouts)
        append(pictures, tabAreaArt(page, layout));
    append(pictures, updateToolArt("Main_UpdateToolButton", false));
    append(pictures, updateToolArt("Main_UpdateToolButton-1", true));
    page.pictures = std::move(pictures);
    return page;
}

} // namespace kovrant::skins
