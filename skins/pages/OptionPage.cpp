// "skin_pop_option.ini" in a keyboard model's folder: the keyboard's game-mode options,
// shown in the bare option dialog; the dialog closes on its three standard buttons.

#include "skins/Pages.h"

namespace kovrant::skins {

Page keyboardOptionPage(const QString& folder) {
    Page page{folder + QStringLiteral("/skin_pop_option.ini"), {460, 336}, true};
    page.panels = {{16, 52, 428, 216}};
    page.elements = {
        label("TITLE String", {20, 12, 380, 30}, row(300, 12, true)),
        glyphButton("BUTTON_EXIT", {416, 14, 28, 24}, Glyph::Close),
        label("Caption Keyboard Mode", {28, 62, 404, 22}, row(146, 9, true)),
        button("Keyboard Mode Std", {28, 88, 196, 30}, row(147)),
        button("Keyboard Mode Game", {236, 88, 196, 30}, row(148)),
        check("Option Disable Alt + Tab", {28, 130, 404, 26}, row(301)),
        check("Option Disable Alt + F4", {28, 162, 404, 26}, row(302)),
        check("Option Disable Win Key", {28, 194, 404, 26}, row(149)),
        check("Option Exchange wasd", {28, 226, 404, 26}, row(150)),
        button("BUTTON_OK", {232, 286, 100, 32}, row(80, 10, true)),
        button("BUTTON_CANCEL", {340, 286, 100, 32}, row(82, 10, true)),
    };
    return page;
}

} // namespace kovrant::skins
