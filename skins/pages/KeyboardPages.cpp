// A keyboard family's pages, in each model's folder: button, sensitivity and lighting
// pages and the game-mode dialog; per layout a button skin and a lighting skin for the
// pages' "Keyboard Posi", three sensitivity pictures and, where the family has them, three
// lighting pictures of the whole keyboard under the lighting skin; the device pictures and
// the direction pictures of the lighting page.

#include "skin/theme/Theme.h"
#include "skins/ElementPainter.h"
#include "skins/Pages.h"
#include "skins/SharedArt.h"
#include "skins/keyboard/KeyboardDrawing.h"

#include <QPainter>

namespace kovrant::skins {

namespace {

constexpr QSize kPageSize{928, 392};
constexpr QSize kDeviceImage{96, 72};
constexpr int kPlateMargin = 6;

QRect placeOf(QPoint topLeft, QSize size) {
    return {topLeft, size};
}

QString nameOf(std::string_view element) {
    return QString::fromLatin1(element.data(), qsizetype(element.size()));
}

// One model of a family: its files and its keyboards drawn for each use. The layouts'
// drawings share one size per use, so the first layout gives the places.
struct ModelPages {
    const KeyboardFamily& family;
    const KeyboardModelSkins& model;

    QString file(const char* name) const {
        return QLatin1String(model.folder) + u'/' + QLatin1String(name);
    }
    const KeyboardLayout& firstLayout() const { return model.layouts.front(); }
    KeyboardDrawing buttonKeys(const KeyboardLayout& layout) const {
        return {family, layout, family.pitches.button, kPlateMargin, Look::Key};
    }
    KeyboardDrawing lightingKeys(const KeyboardLayout& layout) const {
        return {family, layout, family.pitches.lighting, kPlateMargin, Look::LitKey};
    }
    KeyboardDrawing pictureKeys(const KeyboardLayout& layout) const {
        return {family, layout, family.pitches.picture, kPlateMargin, Look::LitKey};
    }
};

// A picture of the whole keyboard in each of the three states, as
// "<name>_normal.bmp", "_over" and "_down".
void addStatePictures(std::vector<Picture>& pictures, const KeyboardDrawing& drawing,
                      const std::function<QString(const char*)>& file) {
    for (const auto& [state, suffix] :
         {std::pair{State::Normal, "normal"}, std::pair{State::Over, "over"},
          std::pair{State::Down, "down"}}) {
        pictures.push_back(
            {file(suffix), drawing.size(),
             [drawing, state](QPainter& painter, QSize) { drawing.paintPicture(painter, state); }});
    }
}

Page buttonPage(const ModelPages& model) {
    Page page{model.file("skin_button.ini"), kPageSize};
    const QSize keyboard = model.buttonKeys(model.firstLayout()).keyArea().size();
    // The keyboard with the page's buttons beside it, its options and their state under it.
    const int side = keyboard.width() + 16;
    const int bandTop = keyboard.height() + 14;
    page.panels = {{0, 0, side - 8, bandTop - 6},
                   {side, 0, kPageSize.width() - side, bandTop - 6},
                   {0, bandTop, kPageSize.width(), kPageSize.height() - bandTop}};
    const int x = side + 10;
    const int w = kPageSize.width() - 10 - x;
    const int y = bandTop + 8;
    page.elements = {
        area("Keyboard Posi", placeOf({8, 4}, keyboard)),

        button("Macro Manager", {x, 14, w, 32}, row(92, 10, true)),
        button("Game Mode", {x, 54, w, 32}, row(300, 10, true)),
        label("RESET DEFAULT String", {x, 150, w, 48}, wrapped(row(129))),
        button("RESET DEFAULT", {x + (w - 100) / 2, 204, 100, 30}, row(128, 10, true)),

        label("Keyboard Mode Caption", {16, y, 200, 22}, leftAligned(row(146, 9, true))),
        radio("Std Keyboard", {18, y + 34, 18, 18}),
        label("Std Keyboard Caption", {40, y + 31, 186, 24}, leftAligned(row(147))),
        radio("Bmp Keyboard", {18, y + 66, 18, 18}),
        label("Bmp Keyboard Caption", {40, y + 63, 186, 24}, leftAligned(row(148))),

        check("Keyboard Option Win Lock", {236, y + 31, 20, 24}),
        label("Keyboard Option Win Lock Caption", {258, y + 31, 300, 24}, leftAligned(row(149))),
        check("Keyboard Option WASD Change", {236, y + 63, 20, 24}),
        label("Keyboard Option WASD Change Caption", {258, y + 63, 300, 24}, leftAligned(row(150))),

        // What the game-mode dialog set: the key mode, then one line per option.
        label("Keyboard Mode State Caption", {572, y, 340, 20},
              leftAligned(sample("Key Mode : All Keys"))),
        label("GMode Lock State Caption", {572, y + 20, 340, 90},
              leftAligned(wrapped(sample("Disable Super Key\nSwitch WASD and arrow keys")))),
    };
    QStringList devicePictures;
    for (const KeyboardLayout& layout : model.model.layouts) {
        const QString file = devicePicture(model.family, layout);
        if (devicePictures.contains(file))
            continue;
        devicePictures << file;
        page.pictures.push_back(
            {file, kDeviceImage, [&family = model.family, &layout](QPainter& painter, QSize size) {
                 painter.fillRect(QRect(QPoint(0, 0), size), theme::kPanel);
                 // Drawn large and scaled down: too small for legends.
                 const KeyboardDrawing drawing(family, layout, 16, 4, Look::LitKey, false);
                 QImage whole(drawing.size(), QImage::Format_RGB32);
                 whole.fill(theme::kPanel);
                 QPainter art(&whole);
                 drawing.paintPicture(art, State::Normal);
                 art.end();
                 const QImage scaled = whole.scaled(size - QSize(6, 6), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation);
                 painter.drawImage((size.width() - scaled.width()) / 2,
                                   (size.height() - scaled.height()) / 2, scaled);
             }});
    }
    return page;
}

// The report rates the polling slider stops at, as slider positions out of 200.
struct RateStop {
    int position;
    const char* label;
};
constexpr RateStop kRateStops[] = {
    {26, "125 Hz"}, {52, "250 Hz"}, {101, "500 Hz"}, {200, "1000 Hz"}};
constexpr QRect kPollingSlider{24, 48, 404, 20};

// The rates under the places the slider's thumb stops at.
void paintRateStops(QPainter& painter, QSize) {
    const int thumb = scrollArrow(Arrow::Up, true).width();
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(11);
    painter.save();
    painter.setFont(font);
    painter.setPen(theme::kGlyph);
    for (const RateStop& stop : kRateStops) {
        const int centre = kPollingSlider.left() + thumb / 2 +
                           stop.position * (kPollingSlider.width() - thumb) / 200;
        const QRect label(centre - 30, kPollingSlider.bottom() + 4, 60, 16);
        const QRect inside =
            label.translated(std::max(0, kPollingSlider.left() - label.left()) -
                                 std::max(0, label.right() - kPollingSlider.right()),
                             0);
        painter.drawText(inside, Qt::AlignCenter, QLatin1String(stop.label));
    }
    painter.restore();
}

Page sensitivityPage(const ModelPages& model) {
    Page page{model.file("skin_sensitivity.ini"), kPageSize};
    page.panels = {{0, 0, 452, kPageSize.height()}, {464, 0, 464, kPageSize.height()}};
    page.backdrop = paintRateStops;
    const QSize picture = model.pictureKeys(model.firstLayout()).size();
    page.elements = {
        label("POLLING RATE str", {24, 14, 404, 24}, row(93, 10, true)),
        slider("POLLING RATE", kPollingSlider),
        // The keyboard in the room under the polling rate.
        area("Image Area", placeOf({(452 - picture.width()) / 2,
                                    96 + (kPageSize.height() - 96 - picture.height()) / 2},
                                   picture)),

        label("REPEAT Delay str", {480, 14, 432, 24}, row(132, 10, true)),
        markButton("REPEAT Delay1", {480, 44, 102, 32}, QStringLiteral("250 ms")),
        markButton("REPEAT Delay2", {590, 44, 102, 32}, QStringLiteral("500 ms")),
        markButton("REPEAT Delay4", {700, 44, 102, 32}, QStringLiteral("750 ms")),
        markButton("REPEAT Delay8", {810, 44, 102, 32}, QStringLiteral("1000 ms")),
        label("REPEAT Delay Caption Short", {480, 86, 90, 20}, row(353)),
        slider("REPEAT Delay", {574, 86, 244, 20}),
        label("REPEAT Delay Caption Long", {822, 86, 90, 20}, row(354)),

        label("REPEAT RATE str", {480, 126, 432, 24}, row(133, 10, true)),
        label("REPEAT RATE Low str", {480, 158, 90, 20}, row(136)),
        slider("REPEAT RATE", {574, 158, 244, 20}),
        label("REPEAT RATE High str", {822, 158, 90, 20}, row(137)),

        label("REPEAT TEST str", {480, 200, 432, 24}, row(134, 10, true)),
        field("REPEAT TEST", {480, 232, 432, 30}),
        label("REPEAT TEST script str", {480, 268, 432, 44}, wrapped(row(135))),
    };
    for (const KeyboardLayout& layout : model.model.layouts) {
        addStatePictures(page.pictures, model.pictureKeys(layout),
                         [&layout](const char* state) { return layout.sensitivityPicture(state); });
    }
    return page;
}

// The three sets of direction art: the same two buttons of the place, each set with its
// own pair of signs.
struct DirectionArt {
    const char* base; // in the model's folder
    Glyph first;      // on "Direction Up"
    Glyph second;     // on "Direction Down"
};
constexpr DirectionArt kDirectionArt[] = {
    {"lightingDirUD", Glyph::ChevronUp, Glyph::ChevronDown},
    {"lightingDirLR1", Glyph::TurnLeft, Glyph::TurnRight},
    {"lightingDirLR", Glyph::ChevronLeft, Glyph::ChevronRight},
};
constexpr QRect kDirectionArea{130, 304, 168, 32};

std::vector<Element> directionButtons(QPoint at, Glyph first, Glyph second) {
    const int half = (kDirectionArea.width() - 4) / 2;
    return {glyphButton("Direction Up", {at, QSize(half, kDirectionArea.height())}, first),
            glyphButton("Direction Down",
                        {at + QPoint(half + 4, 0), QSize(half, kDirectionArea.height())}, second)};
}

// Option marks with their captions, spread under a track bar from its left end: each
// option's number and caption row.
std::vector<Element> markedOptions(const QString& prefix,
                                   const std::vector<std::pair<int, int>>& options, QRect span) {
    std::vector<Element> elements;
    const int step = span.width() / int(options.size());
    for (int i = 0; i < int(options.size()); ++i) {
        const QString name = prefix + QString::number(options[size_t(i)].first);
        const int x = span.left() + i * step;
        elements.push_back(radio(name, {x, span.top() + 3, 18, 18}));
        elements.push_back(label(name + QStringLiteral(" Caption"),
                                 {x + 20, span.top(), step - 22, 24},
                                 leftAligned(row(options[size_t(i)].second))));
    }
    return elements;
}

Page lightingPage(const ModelPages& model) {
    Page page{model.file("skin_lighting.ini"), kPageSize};
    const KeyboardDrawing keyboard = model.lightingKeys(model.firstLayout());
    page.panels = {{0, 0, 658, kPageSize.height()}, {666, 0, 262, kPageSize.height()}};
    // The whole keyboard (where the family has its pictures) with the skin of its keys on
    // it, in the room over the mode's controls.
    const QPoint keyboardAt(8 + (650 - 8 - keyboard.size().width()) / 2, 8);
    // The mode's name in a box, its menu opened by the chevron beside it.
    Element modeName = field("Mode1 Mode Caption", {16, 264, 214, 30});
    modeName.caption = row(333, 10, true);
    if (model.family.lightingPictures)
        page.elements.push_back(area("Image Area", placeOf(keyboardAt, keyboard.size())));
    append(page.elements,
           {
               area("Keyboard Posi", keyboard.keyArea().translated(keyboardAt)),

               label("Mode Caption", {16, 238, 200, 22}, leftAligned(row(117, 10, true))),
               modeName,
               glyphButton("Mode1 Mode Sel", {234, 264, 30, 30}, Glyph::ChevronDown),
               glyphButton("Mode1 Color", {268, 264, 38, 30}, Glyph::Sliders),
               label("Direction Caption", {16, 306, 110, 28}, leftAligned(row(123))),
               area("Direction Area", kDirectionArea),
           });
    append(page.elements,
           directionButtons(kDirectionArea.topLeft(), Glyph::ChevronUp, Glyph::ChevronDown));
    append(page.elements,
           {
               label("Play Time Caption", {16, 348, 110, 28}, leftAligned(row(296))),
               spin("Play Time UpDownBox", {130, 349, 96, 26}, sample("9999")),
               field("Play Time Edit", {132, 351, 76, 22}),
               label("Play Time Caption1", {232, 348, 70, 28}, leftAligned(row(298))),

               // Speed 0, the fastest, at the track's left end as "Speed3".
               label("Speed Caption", {318, 238, 200, 22}, leftAligned(row(118, 10, true))),
               label("Speed High Caption", {318, 264, 70, 20}, row(111)),
               slider("Speed TrackBar", {392, 264, 180, 20}),
               label("Speed Low Caption", {576, 264, 70, 20}, row(109)),
           });
    append(page.elements, markedOptions(QStringLiteral("Speed"), {{3, 111}, {2, 110}, {1, 109}},
                                        {318, 286, 330, 24}));
    append(page.elements,
           {
               label("Brightness Caption", {318, 314, 200, 22}, leftAligned(row(145, 10, true))),
               label("Brightness Low Caption", {318, 340, 70, 20}, row(116)),
               slider("Brightness TrackBar", {392, 340, 180, 20}),
               label("Brightness High Caption", {576, 340, 70, 20}, row(115)),
           });
    append(page.elements,
           markedOptions(QStringLiteral("Brightness"), {{1, 116}, {2, 113}, {3, 114}, {4, 115}},
                         {318, 362, 330, 24}));

    // The colour of the mode: nine slots, the slot's colour and, unless colours are
    // random, its editors. Their area only heads them: an area over them would paint their
    // place afresh whenever the pointer enters it, and wipe the track bars' thumbs.
    const QRect userArea{678, 112, 238, 4};
    append(page.elements, {check("Light On", {678, 10, 238, 28}, row(117, 10, true))});
    append(page.elements, series("Custom Color", 9, {678, 46, 24, 24}, {27, 0}, swatch));
    append(page.elements, {
                              swatch("Color Preview", {678, 78, 238, 32}),
                              area("User Define Color Area", userArea),
                              field("Color Panel", {678, 118, 206, 124}),
                              field("Color Panel TrackBar", {890, 118, 26, 124}),
                              slider("Track Bar R", {678, 255, 166, 20}),
                              field("Edit R", {852, 252, 64, 26}),
                              slider("Track Bar G", {678, 289, 166, 20}),
                              field("Edit G", {852, 286, 64, 26}),
                              slider("Track Bar B", {678, 323, 166, 20}),
                              field("Edit B", {852, 320, 64, 26}),
                          });
    for (const DirectionArt& art : kDirectionArt) {
        append(
            page.pictures,
            faceVariants(
                model.file(art.base), kDirectionArea.size(),
                [art](QPainter& painter, QSize, State state) {
                    for (const Element& element : directionButtons({0, 0}, art.first, art.second))
                        paintElement(painter, element, state);
                }));
    }
    if (model.family.lightingPictures) {
        for (const KeyboardLayout& layout : model.model.layouts) {
            addStatePictures(
                page.pictures, model.lightingKeys(layout),
                [&layout](const char* state) { return layout.lightingPicture(state); });
        }
    }
    return page;
}

Page buttonSkin(const ModelPages& model, const KeyboardLayout& layout) {
    const KeyboardDrawing drawing = model.buttonKeys(layout);
    Page page{layout.buttonSkin(), drawing.keyArea().size()};
    page.backdrop = [drawing](QPainter& painter, QSize) { drawing.paintSkinBackdrop(painter); };
    page.elements = drawing.keys();
    return page;
}

Page lightingSkin(const ModelPages& model, const KeyboardLayout& layout) {
    const KeyboardDrawing drawing = model.lightingKeys(layout);
    Page page{layout.lightingSkin(), drawing.keyArea().size()};
    page.backdrop = [drawing](QPainter& painter, QSize) { drawing.paintSkinBackdrop(painter); };
    page.tintMask = [drawing](QPainter& painter, QSize) { drawing.paintTintMask(painter); };
    page.elements = drawing.keys();
    // The hidden elements that are not keys of the body: named, never shown.
    const std::span<const std::string_view> keys = model.family.keyElements;
    for (const std::string_view hidden : model.family.hiddenLightingElements) {
        if (std::ranges::find(keys, hidden) == keys.end())
            page.elements.push_back(
                absent(nameOf(hidden), page.size.width(),
                       QSize(model.family.pitches.lighting, model.family.pitches.lighting)));
    }
    append(page.elements, drawing.lamps());
    return page;
}

} // namespace

std::vector<Page> keyboardPages(const KeyboardFamily& family) {
    std::vector<Page> pages;
    for (const KeyboardModelSkins& skins : family.models) {
        const ModelPages model{family, skins};
        pages.push_back(buttonPage(model));
        pages.push_back(sensitivityPage(model));
        pages.push_back(lightingPage(model));
        pages.push_back(keyboardOptionPage(QLatin1String(skins.folder)));
        for (const KeyboardLayout& layout : skins.layouts) {
            pages.push_back(buttonSkin(model, layout));
            pages.push_back(lightingSkin(model, layout));
        }
    }
    return pages;
}

} // namespace kovrant::skins
