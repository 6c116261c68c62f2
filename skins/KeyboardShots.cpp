/*
 * Builds the named screenshots of each keyboard model's button, sensitivity and lighting pages,
 * one set for each layout. For each model it looks up the three page definitions by file path. For
 * each layout it renders the page and its key skin as PageShots, fills captions from the string
 * rows and sets up the states the shots show. For the button and lighting pages it then paints the
 * key image into the page at the page's Keyboard Posi element. A model that lacks any of its three
 * pages, or a layout that lacks either key skin, is skipped. A shot whose skins do not load is
 * left out.
 */
#include "KeyboardShots.h"

#include "PageShot.h"
#include "Pages.h"
#include "devices/keyboard/KeyboardElements.h"
#include "skin/ColorRef.h"

#include <QPainter>

namespace kovrant::skins {

namespace {

using keyboard::IndicatorElements;

// Copies the view's bytes as Latin-1 by explicit length, so the view need not be null-terminated.
QString nameOf(std::string_view element) {
    return QString::fromLatin1(element.data(), qsizetype(element.size()));
}

// A linear search by definition path. The returned pointer points into pages and stays valid only
// while that vector lives and is not resized.
const Page* pageNamed(const std::vector<Page>& pages, const QString& definition) {
    for (const Page& page : pages) {
        if (page.definition == definition)
            return &page;
    }
    return nullptr;
}

const Element* elementNamed(const Page& page, const QString& name) {
    for (const Element& element : page.elements) {
        if (element.name == name)
            return &element;
    }
    return nullptr;
}

// The page with the layout's keyboard skin laid into its "Keyboard Posi".
QImage withKeyboard(PageShot& page, const Page& drawn, PageShot& keyboard) {
    // Without a Keyboard Posi element the page comes back without keys. Otherwise the key image is
    // drawn unscaled with its top-left corner at the element's top-left.
    QImage image = page.image();
    const Element* place = elementNamed(drawn, QStringLiteral("Keyboard Posi"));
    if (place) {
        QPainter painter(&image);
        painter.drawImage(place->rect.topLeft(), keyboard.image());
    }
    return image;
}

// The state captions as the page fills them from the game-mode dialog: all keys, the
// Super key off and WASD (or, on a keyboard that names it so, ZQSD) exchanged.
void showGameModeState(PageShot& page, const Page& drawn, const QStringList& rows, int wasdRow) {
    // Numbers index the English table. rows.value gives an empty string for an index past its end,
    // so a short table yields blank captions.
    if (const Element* mode = elementNamed(drawn, QStringLiteral("Keyboard Mode State Caption")))
        page.setCaption(*mode, rows.value(146) + QStringLiteral(" : ") + rows.value(148));
    if (const Element* options = elementNamed(drawn, QStringLiteral("GMode Lock State Caption")))
        page.setCaption(*options, rows.value(149) + QLatin1Char('\n') + rows.value(wasdRow));
    if (const Element* option =
            elementNamed(drawn, QStringLiteral("Keyboard Option WASD Change Caption")))
        page.setCaption(*option, rows.value(wasdRow));
}

// Function names of the catalogue on a few keys: short, long (elided) and one marked.
void captionKeys(PageShot& keys, const Page& drawn, const QStringList& rows) {
    // Row 36 captions both KEY_F1 and KEY_W. A name with no element on the key page is passed
    // over.
    const std::pair<const char*, int> captions[] = {
        {"KEY_F1", 36}, {"KEY_F2", 40}, {"KEY_M1", 27}, {"KEY_W", 36}, {"KEY_SPACE", 173}};
    for (const auto& [name, row] : captions) {
        if (const Element* element = elementNamed(drawn, QLatin1String(name)))
            keys.setCaption(*element, rows.value(row));
    }
    // KEY_W is made a toggle and then checked, and KEY_FN is disabled, so the key shot also shows
    // one checked key and one disabled key.
    keys.skin()->MakeToggle(QStringLiteral("KEY_W"));
    keys.skin()->SetChecked(QStringLiteral("KEY_W"), true);
    keys.skin()->SetEnabled(QStringLiteral("KEY_FN"), false);
}

// The lighting skin set up as the program sets it up, then every key tinted along a
// spectrum from left to right, as a wave effect shows, and the Caps Lock lamp on.
void lightKeys(PageShot& keys, const Page& drawn, const KeyboardFamily& family) {
    TSkin& skin = *keys.skin();
    // Each key is made tintable before the colour loop below colours it.
    for (const std::string_view key : family.keyElements)
        skin.MakeTint(nameOf(key), 100);
    skin.LinkButtons(QStringLiteral("KEY_ENTER"), QStringLiteral("KEY_ENTER_EXT"), false, true,
                     false);
    for (const std::string_view hidden : family.hiddenLightingElements)
        skin.SetVisible(nameOf(hidden), false);
    // The indicator lamps are made tintable and then hidden. Caps Lock is coloured after this
    // loop.
    for (const std::string_view lamp : IndicatorElements) {
        skin.MakeTint(nameOf(lamp), 100);
        skin.SetVisible(nameOf(lamp), false);
    }
    const int width = drawn.size.width();
    for (const std::string_view key : family.keyElements) {
        if (const Element* element = elementNamed(drawn, nameOf(key))) {
            // The hue follows each key's centre across the page width, from 0 up to 300. A key
            // centred at x = 400 on an 800 px page gets hue 150. Stopping at 300 keeps the right
            // end from wrapping back to the red of the left.
            const QColor colour =
                QColor::fromHsv(int(300.0 * element->rect.center().x() / width), 255, 255);
            skin.SetColour(element->name, colorRef(colour.red(), colour.green(), colour.blue()),
                           100, false);
        }
    }
    skin.SetColour(QStringLiteral("STATE_LED_CAPS_LOCK"), colorRef(255, 0, 0), 220, false);
}

} // namespace

std::vector<NamedShot> keyboardLayoutShots(const KeyboardFamily& family, const QString& skinsFolder,
                                           const QStringList& rows, const QString& fontFamily) {
    const std::vector<Page> pages = allPages();
    std::vector<NamedShot> shots;
    for (const KeyboardModelSkins& model : family.models) {
        const QString folder = QLatin1String(model.folder);
        const Page* button = pageNamed(pages, folder + QStringLiteral("/skin_button.ini"));
        const Page* sensitivity =
            pageNamed(pages, folder + QStringLiteral("/skin_sensitivity.ini"));
        const Page* lighting = pageNamed(pages, folder + QStringLiteral("/skin_lighting.ini"));
        if (!button || !sensitivity || !lighting)
            continue;
        for (const KeyboardLayout& layout : model.layouts) {
            const QString suffix = QStringLiteral("_%1.png").arg(QLatin1String(layout.name));
            const Page* buttonKeys = pageNamed(pages, layout.buttonSkin());
            const Page* lightingKeys = pageNamed(pages, layout.lightingSkin());
            if (!buttonKeys || !lightingKeys)
                continue;

            PageShot buttonShot(skinsFolder, *button, fontFamily);
            PageShot keys(skinsFolder, *buttonKeys, fontFamily);
            // Both skins must load. The key shot's captions and states are set before withKeyboard
            // copies its image into the page.
            if (buttonShot.skin() && keys.skin()) {
                buttonShot.setCaptions(rows);
                showGameModeState(buttonShot, *button, rows,
                                  layout.index == model.zqsdLayout ? 329 : 150);
                captionKeys(keys, *buttonKeys, rows);
                shots.push_back({folder + QStringLiteral("_skin_button") + suffix,
                                 withKeyboard(buttonShot, *button, keys)});
            }

            PageShot sensitivityShot(skinsFolder, *sensitivity, fontFamily);
            if (TSkin* skin = sensitivityShot.skin()) {
                sensitivityShot.setCaptions(rows);
                // Each layout supplies its own three face pictures for the Image Area.
                skin->SetFaces(
                    QStringLiteral("Image Area"), skinsFolder, layout.sensitivityPicture("normal"),
                    layout.sensitivityPicture("over"), layout.sensitivityPicture("down"));
                shots.push_back({folder + QStringLiteral("_skin_sensitivity") + suffix,
                                 sensitivityShot.image()});
            }

            PageShot lightingShot(skinsFolder, *lighting, fontFamily);
            PageShot lit(skinsFolder, *lightingKeys, fontFamily);
            if (TSkin* skin = lightingShot.skin(); skin && lit.skin()) {
                lightingShot.setCaptions(rows);
                skin->SetFaces(QStringLiteral("Direction Area"), skinsFolder,
                               folder + QStringLiteral("/lightingDirLR_normal.bmp"),
                               folder + QStringLiteral("/lightingDirLR_over.bmp"),
                               folder + QStringLiteral("/lightingDirLR_down.bmp"));
                if (family.lightingPictures) {
                    // As the page shows them: drawn once under the keys into the page on
                    // screen, then left alone.
                    skin->Composite();
                    const QString area = QStringLiteral("Image Area");
                    skin->SetFaces(area, skinsFolder, layout.lightingPicture("normal"),
                                   layout.lightingPicture("over"), layout.lightingPicture("down"));
                    skin->SetVisible(area, true);
                    skin->LeaveDrawn(area);
                }
                // The keys are lit on their own shot, which is then laid into the lighting page at
                // Keyboard Posi.
                lightKeys(lit, *lightingKeys, family);
                shots.push_back({folder + QStringLiteral("_skin_lighting") + suffix,
                                 withKeyboard(lightingShot, *lighting, lit)});
            }
        }
    }
    // Shots come in model order, then layout order; each layout contributes its button,
    // sensitivity and lighting shots in that order.
    return shots;
}

} // namespace kovrant::skins
