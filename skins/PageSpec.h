#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace kovrant::skins {

// How an element is drawn and which states its art distinguishes.
enum class Look {
    Label,    // caption only, no art of its own
    Button,   // push button or radio/toggle face
    Tab,      // page tab
    DropDown, // button with a chevron; its caption stays left of it
    Check,    // tick box with its caption to the right
    Swatch,   // colour well; the well is the text area and the tint area
    Slider,   // track; the thumbs come from the scroll-arrow images
    Spin,     // value area with step arrows in its right 16 pixels
    Percent,  // progress trough
    Field,    // sunken place where the program lays an edit control
    Area,     // a place the program fills or reads; no art
    Radio,    // round option mark; its caption is an element of its own
    Key,      // keycap the program captions with the key's function (lower part)
    LitKey,   // keycap the program tints with the key's light: only its edge shows
              // hover and selection, so that every state tints alike
    Absent,   // a name the program addresses that this picture lacks: it lies past the
              // picture's right edge, where the engine neither draws nor hits it
};

enum class Glyph {
    None,
    Minimise,
    Close,
    Help,
    Globe,
    ChevronLeft,
    ChevronRight,
    Folder,
    Plus,
    Update,
    Logo,
    Menu,
    Pips1,
    Pips2,
    Pips3,
    ChevronUp,
    ChevronDown,
    Grid,
    Sliders,
    Upload,
    Keyboard,
    TurnLeft,
    TurnRight,
    Mouse,
    MousePad,
    Headset,
    Speaker,
    Chassis,
    Fan,
    Hub,
    Monitor,
};

enum class State { Normal, Over, Down, Disable, Hide };

// The text the program shows on an element and the style it shows it in.
struct Caption {
    int row = -1;      // language row, or -1
    QString suffix;    // what the page code appends to the row's text (" 5")
    QString sample;    // a representative run-time text when no row gives it
    int pointSize = 8; // the engine's default caption size
    bool bold = false;
    bool wrap = false;
    std::optional<QColor> colour; // set by the page code; otherwise the inverse of the face
    bool left = false;            // the page code aligns it left rather than centred

    bool empty() const { return row < 0 && sample.isEmpty(); }
};

struct Keycap;

struct Element {
    QString name;
    Look look = Look::Label;
    QRect rect;
    Caption caption = {};
    Glyph glyph = Glyph::None;
    QString option = {}; // option text of the definition line, e.g. "ONCE,"
    QString mark = {};   // language-neutral text drawn into the face ("125 Hz", "3")
    // The cap a Key or LitKey draws; none for the second part of a two-part key, whose
    // first part draws the whole cap.
    std::shared_ptr<const Keycap> keycap = {};
};

// A further image of a page: tab-area variants, face files, device pictures.
struct Picture {
    QString file; // relative to the skins folder
    QSize size;
    std::function<void(QPainter&, QSize)> draw;
};

struct Page {
    QString definition; // relative to the skins folder, "/" separated
    QSize size;
    bool window = false; // a top-level window: rounded outline through a mask
    std::vector<QRect> panels = {};
    std::vector<Element> elements = {};
    std::function<void(QPainter&, QSize)> backdrop = {}; // art under the elements
    // Black where tint buttons recolour, on white; colour wells join it. Pages without
    // either write no "ColorMask".
    std::function<void(QPainter&, QSize)> tintMask = {};
    std::vector<Picture> pictures = {};
    // Elements the page code keeps hidden in the page's usual state (alternative layouts,
    // firmware-update fields); screenshots leave them out.
    QStringList hiddenAtRest = {};
};

// One-line builders for the page tables.
Caption row(int languageRow, int pointSize = 8, bool bold = false);
Caption sample(const QString& text, int pointSize = 8, bool bold = false);
// The caption, wrapped at word boundaries in its text rectangle.
Caption wrapped(Caption caption);
// The caption at the left of its text rectangle, as beside an option mark.
Caption leftAligned(Caption caption);
// The row's text followed by a space and the number, as numbered items show it.
Caption numbered(Caption caption, int number);
Element label(const QString& name, QRect rect, Caption caption = {});
Element button(const QString& name, QRect rect, Caption caption = {}, Glyph glyph = Glyph::None);
Element glyphButton(const QString& name, QRect rect, Glyph glyph);
Element markButton(const QString& name, QRect rect, const QString& mark);
Element tab(const QString& name, QRect rect, Caption caption = {});
Element dropDown(const QString& name, QRect rect, Caption caption = {});
Element check(const QString& name, QRect rect, Caption caption = {});
Element swatch(const QString& name, QRect rect);
Element slider(const QString& name, QRect rect);
Element spin(const QString& name, QRect rect, Caption caption = sample("255"));
Element percent(const QString& name, QRect rect);
Element field(const QString& name, QRect rect);
Element area(const QString& name, QRect rect);
Element radio(const QString& name, QRect rect);
// An element of that size just past the right edge of a page pageWidth wide.
Element absent(const QString& name, int pageWidth, QSize size);

// A face file in the three variants the page code applies: base + "_normal.bmp", "_over.bmp"
// and "_down.bmp", drawn at the size of the element it dresses.
std::vector<Picture> faceVariants(const QString& base, QSize size,
                                  const std::function<void(QPainter&, QSize, State)>& draw);

// Elements named prefix + 1 .. prefix + count, laid out from first by step.
std::vector<Element> series(const QString& prefix, int count, QRect first, QPoint step,
                            const std::function<Element(const QString&, QRect)>& make);
template <typename T>
void append(std::vector<T>& to, std::vector<T> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// Where the element's caption (or colour) goes; the definition line carries it when it
// differs from the rectangle.
QRect textRect(const Element& element);
// Whether the art of the element changes for that state.
bool takesState(Look look, State state);

} // namespace kovrant::skins
