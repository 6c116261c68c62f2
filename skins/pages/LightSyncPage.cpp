// "skin_main_synchronize.ini": the light-sync page at the main window's "Page Pos".

#include "skins/Pages.h"

namespace kovrant::skins {

namespace {

// Kind bits 0 to 8 in order.
struct Kind {
    const char* name;
    Glyph glyph;
};

constexpr Kind kKinds[] = {
    {"Device Icon Keyboard", Glyph::Keyboard}, {"Device Icon Mouse", Glyph::Mouse},
    {"Device Icon MousePad", Glyph::MousePad}, {"Device Icon Headset", Glyph::Headset},
    {"Device Icon Speaker", Glyph::Speaker},   {"Device Icon Chassis", Glyph::Chassis},
    {"Device Icon Fan", Glyph::Fan},           {"Device Icon Hub", Glyph::Hub},
    {"Device Icon Monitor", Glyph::Monitor},
};

} // namespace

Page lightSyncPage() {
    Page page{"skin_main_synchronize.ini", {928, 392}};
    page.panels = {{0, 0, 316, 392}, {328, 0, 384, 392}, {724, 0, 204, 392}};
    page.elements = {
        label("Light Effect Caption", {16, 12, 284, 22}, row(89, 10, true)),
        dropDown("Light Effect Select", {16, 38, 284, 32}, row(102, 10, true)),
        label("Led Setup Caption", {16, 84, 284, 22}, row(196, 10, true)),
        button("Led Single Mode", {16, 110, 138, 30}, row(120)),
        button("Led RGB Mode", {162, 110, 138, 30}, row(121)),
        label("Light Speed Caption", {16, 156, 284, 22}, row(118, 10, true)),
        slider("Light Speed TrackBar", {16, 182, 284, 20}),
        label("Light Speed Slow Caption", {16, 204, 110, 18}, row(109)),
        label("Light Speed Fast Caption", {190, 204, 110, 18}, row(111)),
        label("Light Bright Caption", {16, 236, 284, 22}, row(234, 10, true)),
        slider("Light Bright TrackBar", {16, 262, 284, 20}),
        label("Light Bright Off Caption", {16, 284, 110, 18}, row(116)),
        label("Light Bright Bright Caption", {190, 284, 110, 18}, row(115)),

        area("color_select", {344, 14, 232, 184}),
        area("color_select_bar", {584, 14, 24, 184}),
        swatch("current color", {618, 14, 80, 64}),
        field("rgb_edit", {618, 86, 80, 26}),
        glyphButton("AppendToUser", {618, 120, 80, 30}, Glyph::Plus),
        label("red_caption", {344, 212, 40, 24}, sample("255")),
        slider("red", {390, 214, 224, 20}),
        field("red_edit", {622, 210, 76, 26}),
        label("green_caption", {344, 246, 40, 24}, sample("255")),
        slider("green", {390, 248, 224, 20}),
        field("green_edit", {622, 244, 76, 26}),
        label("blue_caption", {344, 280, 40, 24}, sample("255")),
        slider("blue", {390, 282, 224, 20}),
        field("blue_edit", {622, 278, 76, 26}),
    };
    append(page.elements, series("UserDef", 9, {344, 330, 36, 36}, {40, 0}, swatch));
    for (int i = 0; i < 9; ++i) {
        const QRect cell(740 + (i % 3) * 60, 14 + (i / 3) * 60, 52, 52);
        page.elements.push_back(glyphButton(kKinds[i].name, cell, kKinds[i].glyph));
    }
    return page;
}

} // namespace kovrant::skins
