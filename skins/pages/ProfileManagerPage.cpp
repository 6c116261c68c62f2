// "skin_profile_manager.ini": names and linked programs of the five profiles.

#include "skins/Pages.h"

namespace kovrant::skins {

namespace {

constexpr int kWidth = 640;

// A profile's number button at the left of its toggle; the toggle draws both in its own
// state, so the pair reads as one row.
std::vector<Element> profileRows() {
    std::vector<Element> rows;
    for (int i = 0; i < 5; ++i) {
        const int y = 86 + i * 48;
        const QString name = QStringLiteral("Profile%1").arg(i + 1);
        rows.push_back(button(name, {112, y, 112, 40}, sample("PROFILE1", 9, true)));
        rows.push_back(
            button(name + QStringLiteral("_1"), {28, y, 82, 40}, numbered(row(86), i + 1)));
    }
    return rows;
}

} // namespace

Page profileManagerPage() {
    Page page{"skin_profile_manager.ini", {kWidth, 420}, true};
    page.panels = {{16, 52, 220, 300}, {248, 52, kWidth - 264, 300}};
    page.elements = {
        label("Caption Title", {20, 12, 520, 30}, row(125, 12, true)),
        glyphButton("BUTTON_EXIT", {kWidth - 44, 14, 28, 24}, Glyph::Close),
        label("Caption Profile List", {28, 60, 196, 22}, row(222, 9, true)),
        label("Caption Profile Item", {260, 60, 352, 22}, row(223, 9, true)),
        // Both captions name the field with the same words: they share one place so that
        // the words show once.
        label("Caption Profile Name", {260, 90, 352, 20}, row(224)),
        label("Caption Hint Profile Name", {260, 90, 352, 20}, row(224)),
        field("Profile name", {260, 112, 352, 28}),
        label("Caption Profile Path", {260, 156, 352, 20}, row(225)),
        field("Gaming path to executeable", {260, 178, 290, 28}),
        glyphButton("browser1", {556, 178, 56, 28}, Glyph::Folder),
        button("Profile Apply", {260, 304, 112, 32}, row(81, 10, true)),
        glyphButton("Import", {380, 304, 56, 32}, Glyph::Update),
        glyphButton("Export", {444, 304, 56, 32}, Glyph::Upload),
        button("BUTTON_OK", {412, 370, 100, 32}, row(80, 10, true)),
        button("BUTTON_CANCEL", {520, 370, 100, 32}, row(82, 10, true)),
    };
    append(page.elements, profileRows());
    return page;
}

} // namespace kovrant::skins
