/*
 * Builds the elements and captions that the page tables describe, and answers two questions the
 * writer asks: where an element's caption goes and whether its art changes with a state. Every
 * element builder goes through the private make helper. The caption modifiers take a Caption by
 * value and return the changed copy, so calls nest, as in leftAligned(wrapped(row(5))). series and
 * faceVariants expand one description into several elements or pictures.
 */
#include "PageSpec.h"

#include "Keycap.h"

namespace kovrant::skins {

namespace {

// Width of the tick box; textRect skips it plus a 6-pixel gap before the caption.
constexpr int kCheckBox = 16;
// Width kept free at the right of a drop-down, so its caption stays left of the chevron.
constexpr int kChevronWidth = 22;
// How far the swatch's well sits inside its rectangle on every side.
constexpr int kWellInset = 4;

Element make(const QString& name, Look look, QRect rect, Caption caption = {}) {
    return Element{name, look, rect, std::move(caption)};
}

} // namespace

// The fields follow the Caption member order: row, suffix, sample, pointSize, bold, wrap, colour,
// left.
Caption row(int languageRow, int pointSize, bool bold) {
    return Caption{languageRow, {}, {}, pointSize, bold, false, {}, false};
}

// Row -1 means the text comes only from the sample.
Caption sample(const QString& text, int pointSize, bool bold) {
    return Caption{-1, {}, text, pointSize, bold, false, {}, false};
}

Caption wrapped(Caption caption) {
    caption.wrap = true;
    return caption;
}

Caption leftAligned(Caption caption) {
    caption.left = true;
    return caption;
}

// Replaces any earlier suffix; number 3 gives the suffix " 3".
Caption numbered(Caption caption, int number) {
    caption.suffix = QLatin1Char(' ') + QString::number(number);
    return caption;
}

Element label(const QString& name, QRect rect, Caption caption) {
    return make(name, Look::Label, rect, std::move(caption));
}

Element button(const QString& name, QRect rect, Caption caption, Glyph glyph) {
    Element element = make(name, Look::Button, rect, std::move(caption));
    element.glyph = glyph;
    return element;
}

Element glyphButton(const QString& name, QRect rect, Glyph glyph) {
    return button(name, rect, {}, glyph);
}

// The button has neither a caption nor a glyph, so the mark is all its face shows.
Element markButton(const QString& name, QRect rect, const QString& mark) {
    Element element = button(name, rect);
    element.mark = mark;
    return element;
}

Element tab(const QString& name, QRect rect, Caption caption) {
    return make(name, Look::Tab, rect, std::move(caption));
}

Element dropDown(const QString& name, QRect rect, Caption caption) {
    return make(name, Look::DropDown, rect, std::move(caption));
}

Element check(const QString& name, QRect rect, Caption caption) {
    return make(name, Look::Check, rect, std::move(caption));
}

Element swatch(const QString& name, QRect rect) {
    return make(name, Look::Swatch, rect);
}

Element slider(const QString& name, QRect rect) {
    return make(name, Look::Slider, rect);
}

Element spin(const QString& name, QRect rect, Caption caption) {
    return make(name, Look::Spin, rect, std::move(caption));
}

// The caption is never empty, so checkPage always tests that "100%" fits.
Element percent(const QString& name, QRect rect) {
    return make(name, Look::Percent, rect, sample("100%"));
}

Element field(const QString& name, QRect rect) {
    return make(name, Look::Field, rect);
}

Element area(const QString& name, QRect rect) {
    return make(name, Look::Area, rect);
}

Element radio(const QString& name, QRect rect) {
    return make(name, Look::Radio, rect);
}

// A page width of 400 and a size of 20x10 give the rect (400,0,20,10), which checkPage requires to
// start at or past the page width.
Element absent(const QString& name, int pageWidth, QSize size) {
    return make(name, Look::Absent, QRect(QPoint(pageWidth, 0), size));
}

// Yields three pictures in the order Normal, Over, Down. Each lambda holds its own copy of draw,
// so the pictures outlive the caller's function.
std::vector<Picture> faceVariants(const QString& base, QSize size,
                                  const std::function<void(QPainter&, QSize, State)>& draw) {
    std::vector<Picture> pictures;
    for (const auto& [state, suffix] :
         {std::pair{State::Normal, "_normal.bmp"}, std::pair{State::Over, "_over.bmp"},
          std::pair{State::Down, "_down.bmp"}}) {
        pictures.push_back(
            {base + QLatin1String(suffix), size,
             [draw, state](QPainter& painter, QSize at) { draw(painter, at, state); }});
    }
    return pictures;
}

// Numbering starts at 1. Prefix "Key", count 3, first (10,10,20,20) and step (25,0) give Key1 at x
// 10, Key2 at x 35 and Key3 at x 60.
std::vector<Element> series(const QString& prefix, int count, QRect first, QPoint step,
                            const std::function<Element(const QString&, QRect)>& make) {
    std::vector<Element> elements;
    for (int i = 0; i < count; ++i)
        elements.push_back(make(prefix + QString::number(i + 1), first.translated(step * i)));
    return elements;
}

// For example, a check at (0,0,100,16) gives (22,0,78,16).
QRect textRect(const Element& element) {
    const QRect r = element.rect;
    switch (element.look) {
    case Look::Check:
        return r.adjusted(kCheckBox + 6, 0, 0, 0);
    case Look::DropDown:
        return r.adjusted(0, 0, -kChevronWidth, 0);
    case Look::Swatch:
        return r.adjusted(kWellInset, kWellInset, -kWellInset, -kWellInset);
    case Look::Key:
        // The second part of a two-part key has no keycap and keeps its whole rectangle.
        return element.keycap ? element.keycap->captionRect : r;
    default:
        return r;
    }
}

// Looks that are not listed change in every state.
bool takesState(Look look, State state) {
    switch (look) {
    case Look::Label:
    case Look::Area:
    case Look::Absent:
        return false;
    case Look::LitKey:
        return state == State::Over || state == State::Down;
    case Look::Field:
        return state == State::Hide;
    case Look::Percent:
        return state != State::Disable;
    default:
        return true;
    }
}

} // namespace kovrant::skins
