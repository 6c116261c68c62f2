// The RV31 mouse: button, sensitivity and lighting pages, the five sensitivity
// sub-pages and the device pictures, all in the "RV31" folder.

#include "skin/theme/Theme.h"
#include "skins/MousePicture.h"
#include "skins/Pages.h"

#include <QPainter>

namespace kovrant::skins {

namespace {

constexpr QSize kPageSize{928, 392};
constexpr QSize kSubPageSize{680, 360};
constexpr QRect kMouseArea{314, 16, 300, 300};
constexpr QSize kDeviceImage{96, 72};

// Function labels on either side of the mouse, each with the callout dot that shares its
// state. A leader runs from the dot, level with its label, to its button: the part over the
// page here, the part over the mouse in each picture. The rows follow the buttons from top
// to bottom so that no two leaders cross.
struct ButtonLabel {
    int button;
    bool left;
    int row;
    int function; // language row of the button's function on a new mouse
};

constexpr ButtonLabel kButtonLabels[] = {
    {1, true, 0, 13},  {4, true, 1, 173}, {7, true, 2, 21},  {8, true, 3, 20},
    {2, false, 0, 14}, {3, false, 1, 15}, {5, false, 2, 47}, {6, false, 3, 30},
};

QRect labelRect(const ButtonLabel& label) {
    return {label.left ? 24 : 674, 48 + label.row * 64, 230, 34};
}

QRect calloutRect(const ButtonLabel& label) {
    return {label.left ? 278 : 634, labelRect(label).top() + 9, 16, 16};
}

// The leaders as a picture of the mouse area draws them, from its left or right edge.
std::vector<Leader> pictureLeaders() {
    std::vector<Leader> leaders;
    for (const ButtonLabel& label : kButtonLabels) {
        const qreal y = calloutRect(label).center().y() - kMouseArea.top();
        leaders.push_back({label.button, {label.left ? 0.0 : kMouseArea.width(), y}});
    }
    return leaders;
}

void paintCallouts(QPainter& painter, QSize) {
    // The program shows its own picture here; the page starts with the unlit mouse.
    painter.save();
    painter.translate(kMouseArea.topLeft());
    paintMouse(painter, QRectF(QPointF(0, 0), kMouseArea.size()), 0, pictureLeaders());
    painter.restore();
    painter.setPen(QPen(theme::kFaceEdge, 1.0));
    for (const ButtonLabel& label : kButtonLabels) {
        const QRect dot = calloutRect(label);
        const int y = dot.center().y();
        if (label.left)
            painter.drawLine(dot.right() + 1, y, kMouseArea.left(), y);
        else
            painter.drawLine(kMouseArea.right() + 1, y, dot.left() - 1, y);
    }
}

Page buttonPage() {
    Page page{"RV31/skin_button.ini", kPageSize};
    page.panels = {{0, 0, 270, 392}, {658, 0, 270, 392}};
    page.backdrop = paintCallouts;
    page.elements = {area("Mouse Image Ext Area", kMouseArea)};
    for (const ButtonLabel& label : kButtonLabels) {
        const QString number = QString::number(label.button);
        page.elements.push_back(
            button(QStringLiteral("Btn") + number, labelRect(label), row(label.function, 9)));
        page.elements.push_back(
            glyphButton(QStringLiteral("Ext Btn") + number, calloutRect(label), Glyph::None));
    }
    append(page.elements,
           {
               label("Caption Switch Direction", {24, 300, 230, 20}, row(349, 9, true)),
               button("Switch Direction RightHand", {24, 326, 112, 30}, row(350)),
               button("Switch Direction LeftHand", {142, 326, 112, 30}, row(351)),
               label("RESET DEFAULT String", {314, 330, 224, 30}, row(129)),
               button("RESET DEFAULT", {544, 330, 70, 30}, row(128, 10, true)),
               button("Macro Manager", {674, 300, 230, 30}, row(92, 10, true)),
               label("Smart Key Caption", {674, 340, 150, 22}, row(78)),
               label("Smart Key", {828, 340, 76, 22}, sample("20")),
           });
    // Picture k lights the button of label "Btnk"; the page has one label per button.
    for (int lit = 0; lit <= 8; ++lit) {
        page.pictures.push_back({QStringLiteral("RV31/MouseImage%1.bmp").arg(lit),
                                 kMouseArea.size(), [lit](QPainter& painter, QSize size) {
                                     paintMouse(painter, QRectF(QPointF(0, 0), size), lit,
                                                pictureLeaders());
                                 }});
    }
    page.pictures.push_back(
        {QStringLiteral("RV31/Device_Image.bmp"), kDeviceImage, [](QPainter& painter, QSize size) {
             painter.fillRect(QRect(QPoint(0, 0), size), theme::kPanel);
             paintMouse(painter, QRectF(QPointF(0, 0), size).adjusted(4, 4, -4, -4), 0);
         }});
    return page;
}

Page sensitivityPage() {
    Page page{"RV31/skin_sensitivity.ini", kPageSize};
    page.panels = {{0, 0, 220, 392}};
    const int tabs[] = {94, 93, 95, 96, 98};
    const char* names[] = {"Tab Dpi", "Tab Report Rate", "Tab Double Click", "Tab Point Speed",
                           "Tab Scroll Speed"};
    for (int i = 0; i < 5; ++i)
        page.elements.push_back(
            button(names[i], {12, 16 + i * 50, 196, 40}, row(tabs[i], 9, true)));
    page.elements.push_back(
        area("Page Posi", {232, 16, kSubPageSize.width(), kSubPageSize.height()}));
    return page;
}

Page subPage(const QString& definition) {
    Page page{definition, kSubPageSize};
    page.panels = {{0, 0, kSubPageSize.width(), kSubPageSize.height()}};
    return page;
}

Page dpiPage() {
    Page page = subPage("RV31/skin_sensitivity_dpi.ini");
    for (int i = 0; i < 6; ++i) {
        const int y = 14 + i * 56;
        const QString n = QString::number(i + 1);
        append(page.elements,
               {
                   markButton("DPI Mode" + n, {14, y, 56, 40}, n),
                   check("DPI Enable" + n, {80, y + 10, 22, 20}),
                   swatch("DPI Color" + n, {110, y + 4, 44, 32}),
                   slider("DPI Level TrackBar" + n, {168, y + 6, 360, 20}),
                   label("DPI Level" + n + " Min Hint", {168, y + 26, 60, 16}, sample("200")),
                   label("DPI Level" + n + " Max Hint", {468, y + 26, 60, 16}, sample("5000")),
                   field("DPI Edit" + n, {540, y + 4, 96, 30}),
               });
    }
    return page;
}

Page pollingRatePage() {
    Page page = subPage("RV31/skin_sensitivity_polling_rate.ini");
    const char* rates[] = {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"};
    for (int i = 0; i < 4; ++i)
        page.elements.push_back(markButton(rates[i], {14 + i * 160, 40, 150, 44}, rates[i]));
    return page;
}

// A sub-page with one track bar between its "Low" and "High" captions.
Page trackBarPage(const QString& definition, const QString& trackBar, std::vector<Element> more) {
    Page page = subPage(definition);
    page.elements = {
        slider(trackBar, {14, 60, 600, 20}),
        label("Low Caption", {14, 84, 150, 20}, row(136)),
        label("High Caption", {464, 84, 150, 20}, row(137)),
    };
    append(page.elements, std::move(more));
    return page;
}

Page lightingPage() {
    Page page{"RV31/skin_lighting.ini", kPageSize};
    page.panels = {{0, 0, 440, 392}, {452, 0, 476, 392}};
    page.backdrop = [](QPainter& painter, QSize) {
        paintMouse(painter, QRectF(620, 222, 160, 160), 0);
    };
    page.elements = {
        label("Light Effect Caption", {16, 12, 200, 22}, row(89, 10, true)),
        dropDown("Light Effect Select", {16, 38, 408, 32}, row(102, 10, true)),
        label("Light Effect Blink Caption", {16, 76, 130, 18}, row(101)),
        label("Light Effect Breath Caption", {150, 76, 130, 18}, row(102)),
        label("Light Effect Lighted Caption", {284, 76, 130, 18}, row(105)),
        label("Light Speed Caption", {16, 108, 200, 22}, row(118, 10, true)),
        slider("Light Speed TrackBar", {16, 134, 408, 20}),
        label("Light Speed Slow Caption", {16, 156, 120, 18}, row(109)),
        label("Light Speed Fast Caption", {304, 156, 120, 18}, row(111)),
        label("Light Caption", {16, 188, 200, 22}, row(234, 10, true)),
        slider("Light Bright TrackBar", {16, 214, 408, 20}),
        label("Light Off Caption", {16, 236, 120, 18}, row(116)),
        label("Light Bright Caption", {304, 236, 120, 18}, row(115)),
        label("Marquee Direction Caption", {16, 270, 200, 22}, row(123, 10, true)),
        glyphButton("Marquee Up", {16, 296, 64, 30}, Glyph::ChevronUp),
        glyphButton("Marquee Down", {88, 296, 64, 30}, Glyph::ChevronDown),

        label("Led Setup Caption", {468, 12, 300, 22}, row(196, 10, true)),
        button("Led Single Mode", {468, 38, 150, 32}, row(120)),
        button("Led RGB Mode", {626, 38, 150, 32}, row(121)),
        label("Led Logo Color Caption", {468, 92, 200, 24}, row(193)),
        swatch("Led Logo Color", {676, 88, 96, 32}),
        label("Led Side Color Caption", {468, 132, 200, 24}, row(239)),
        swatch("Led Side Color", {676, 128, 96, 32}),
        label("Reset Single Led Setup Caption", {468, 180, 300, 24}, row(195)),
        button("Reset Single Led Setup", {836, 176, 76, 32}, row(128, 10, true)),
    };
    return page;
}

} // namespace

std::vector<Page> rv31Pages() {
    return {
        buttonPage(),
        sensitivityPage(),
        lightingPage(),
        dpiPage(),
        pollingRatePage(),
        trackBarPage("RV31/skin_sensitivity_double_click.ini", "Double Click Track Bar", {}),
        trackBarPage("RV31/skin_sensitivity_pointer_speed.ini", "Point Speed Track Bar",
                     {check("Enhance Point Precision", {14, 130, 400, 26}, row(97))}),
        trackBarPage("RV31/skin_sensitivity_scroll_speed.ini", "Scroll Speed Track Bar",
                     {label("Scroll Line Caption", {624, 56, 44, 28}, sample("11", 10, true)),
                      check("Scroll 1 Page", {14, 130, 400, 26}, row(99))}),
    };
}

} // namespace kovrant::skins
