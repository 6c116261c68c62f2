/*
 * Runs a skin page widget: it is built from a definition file, its buttons draw into the canvas
 * composite, and paintEvent shows that composite. Pictures are taken when the page is shown,
 * painted or asked for its composite, and dropped once it stays hidden after an event-loop pass.
 * The name-based setters find the first button with that name, change it, and then call Refresh,
 * which repaints only when the canvas reports a change. An unknown name leaves everything
 * untouched.
 */
#include "TSkin.h"

#include "MaskRegion.h"
#include "SkinDefinition.h"
#include "SkinImageCache.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace kovrant {

TSkin::TSkin(QWidget* form)
    : QWidget(form) {
    // paintEvent covers the whole widget with the composite, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events arrive without a mouse button held. The timer calls hoverTimerTick every 100 ms
    // while it runs.
    setMouseTracking(true);
    hoverTimer_.setInterval(100);
    connect(&hoverTimer_, &QTimer::timeout, this, &TSkin::hoverTimerTick);
}

TSkin::~TSkin() {
    // The pictures only this page held go back with it.
    DropPictures();
}

// Returns null when the definition or its normal picture cannot be read. The page takes the size
// of the normal picture after the maxWidth and maxHeight cut; a side of zero or less leaves that
// side uncut.
std::unique_ptr<TSkin> TSkin::CreatePage(const QString& skinsFolder, const QString& definitionName,
                                         QWidget* form, Callback callback, int left, int top,
                                         int maxWidth, int maxHeight) {
    auto definition = SkinDefinition::read(skinPath(skinsFolder, definitionName));
    if (!definition)
        return nullptr;
    const QSize maxSize(maxWidth, maxHeight);
    std::unique_ptr<TSkin> page(new TSkin(form));
    SkinCanvas& canvas = page->canvas_;
    // Arrows are loaded here and kept for the page's whole life; dropping pictures does not
    // release them.
    canvas.loadArrows(skinsFolder);
    // The buttons take their places and colours from the normal picture; its pixels and
    // the other pictures wait until the page is on screen.
    const auto normal = SkinImageCache::probe(definition->normal, maxSize);
    if (!normal)
        return nullptr;
    canvas.font = QApplication::font();
    page->callback_ = std::move(callback);
    // Lines with zero or negative width or height make no button.
    for (const ButtonPosLine& line : definition->buttons)
        if (line.w > 0 && line.h > 0)
            page->buttons_.push_back(std::make_unique<TSkinButton>(
                canvas, *normal, line, definition->offsetX, definition->offsetY));
    canvas.files = std::move(*definition);
    // The buttons now live in buttons_. files keeps only the picture paths and offsets, which
    // takePictures and RestoreFaces read later.
    canvas.files.buttons = {};
    canvas.maxSize = maxSize;
    page->setGeometry(left, top, normal->size().width(), normal->size().height());
    // Without a form the page stays hidden, and it holds no pictures until it is shown, painted or
    // asked for Composite.
    if (form)
        page->show();
    return page;
}

void TSkin::TakePictures() {
    // Repeated calls from every paint cost nothing once the composite exists.
    if (canvas_.holdsPictures())
        return;
    canvas_.takePictures();
    // Every button takes its pictures before the first one draws.
    for (const auto& button : buttons_)
        button->takePictures();
    for (const auto& button : buttons_)
        button->drawWhole();
    // Pictures a face painted over are this page's own copies now.
    SkinImageCache::dropUnused();
}

void TSkin::DropPictures() {
    if (canvas_.holdsPictures()) {
        // Only a page that holds pictures drops them. Memory goes back to the system only after
        // the cache has forgotten the pictures no page holds.
        canvas_.dropPictures();
        for (const auto& button : buttons_)
            button->dropPictures();
        SkinImageCache::dropUnused();
        SkinImageCache::giveBackMemory();
    }
}

const QImage& TSkin::Composite() {
    // A caller gets the drawn composite even from a page that was never shown.
    TakePictures();
    return canvas_.composite;
}

bool TSkin::ShowShaped(int left, int top, int right, int bottom, bool centre, uint32_t keyColour) {
    QWidget* form = window();
    if (right > left && bottom > top) {
        if (centre) {
            // Centres the page in the area: an area 1000 wide holding a 300-wide page moves left
            // by 350. The offset is negative when the page is larger than the area.
            left += (right - left - width()) / 2;
            top += (bottom - top - height()) / 2;
        }
        // The whole page stays within the desktop's work area (panels and docks left out) of
        // the screen the area lies on, even when the area itself reaches past its edge.
        const QScreen* screen =
            QGuiApplication::screenAt(QRect(left, top, right - left, bottom - top).center());
        // When the area's centre lies on no screen, the form's screen is used, then the primary
        // screen.
        if (!screen)
            screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect room = screen->availableGeometry();
            // QRect::right() is inclusive, hence the +1. Taking the left bound last means a page
            // wider than the room keeps its left edge on screen.
            left = std::max(std::min(left, room.right() + 1 - width()), room.left());
            top = std::max(std::min(top, room.bottom() + 1 - height()), room.top());
        }
        // An empty or inverted area keeps the current position and only changes the outline.
        form->setGeometry(left, top, width(), height());
    }
    // The mask file is read again at every call.
    const auto region =
        canvas_.files.mask.isEmpty() ? std::nullopt : maskRegion(canvas_.files.mask, keyColour);
    // An empty outline would make the window vanish where nobody can reach it again.
    if (!region || region->isEmpty()) {
        form->clearMask();
        return false;
    }
    form->setMask(*region);
    return true;
}

void TSkin::SetFontNameAndCharset(const QString& fontName, uint8_t charset, bool redraw) {
    bool changed = false;
    // An empty name keeps the current family.
    if (!fontName.isEmpty() && fontName != canvas_.font.family()) {
        canvas_.font.setFamily(fontName);
        changed = true;
    }
    if (charset != charset_) {
        charset_ = charset;
        changed = true;
    }
    // A change redraws every button with its captions laid out again.
    if (changed && redraw)
        Redraw({}, true);
}

TSkinButton* TSkin::FindButton(const QString& name) const {
    // Only the first button with a given name can be reached by name.
    for (const auto& button : buttons_)
        if (button->name() == name)
            return button.get();
    return nullptr;
}

// f runs only for a known name, and Refresh follows it whether or not f changed anything.
template <typename F>
void TSkin::forButton(const QString& name, F&& f) {
    if (TSkinButton* button = FindButton(name)) {
        f(*button);
        Refresh();
    }
}

bool TSkin::SetCaption(const QString& name, const QString& text) {
    bool changed = false;
    // false also when no button has that name.
    forButton(name, [&](TSkinButton& b) { changed = b.setCaption(text); });
    return changed;
}

bool TSkin::SetCaptionStyle(const QString& name, const QString& text, int alignment,
                            const std::array<TextStyle, 4>& styles, bool wordWrap, bool disabled,
                            bool hitFollowsCaption, const SkinRect& textRect) {
    bool changed = false;
    forButton(name, [&](TSkinButton& b) {
        changed = b.setCaptionStyle(text, alignment, styles, wordWrap, disabled, hitFollowsCaption,
                                    textRect);
    });
    return changed;
}

bool TSkin::SetCaptionStyle(const QString& name, const QString& text, int alignment,
                            const TextStyle& style, bool wordWrap, bool disabled,
                            bool hitFollowsCaption, const SkinRect& textRect) {
    // One style repeated for all four states.
    return SetCaptionStyle(name, text, alignment, {style, style, style, style}, wordWrap, disabled,
                           hitFollowsCaption, textRect);
}

void TSkin::SetTextColour(const QString& name, uint32_t colour, bool redraw) {
    if (TSkinButton* button = FindButton(name)) {
        // Without redraw, the colour is stored and nothing is drawn or refreshed.
        button->setTextColour(colour);
        if (redraw) {
            button->draw();
            Refresh();
        }
    }
}

void TSkin::SetHint(const QString& name, const QString& text, bool enabled, bool useCaption) {
    // Stores the hint only; nothing is drawn.
    if (TSkinButton* button = FindButton(name))
        button->setHint(text, enabled, useCaption);
}

void TSkin::SetEnabled(const QString& name, bool enabled) {
    forButton(name, [&](TSkinButton& b) { b.setEnabled(enabled); });
}

void TSkin::SetEnabled(const QStringList& names, bool enabled) {
    for (const QString& name : names)
        SetEnabled(name, enabled);
}

void TSkin::SetVisible(const QString& name, bool visible) {
    forButton(name, [&](TSkinButton& b) { b.setVisible(visible); });
}

void TSkin::SetVisible(const QStringList& names, bool visible) {
    for (const QString& name : names)
        SetVisible(name, visible);
}

void TSkin::LeaveDrawn(const QString& name) {
    forButton(name, [](TSkinButton& b) { b.leaveDrawn(); });
}

// Radio behaviour: when setChecked reports true for checking a Toggle in group 0 or higher, every
// other Toggle of that group is unchecked. With A, B and C in group 2, checking B unchecks A and
// C. A negative group stands alone.
void TSkin::check(TSkinButton& button, bool checked) {
    if (!button.setChecked(checked) || !checked || button.kind() != TSkinButton::Toggle ||
        button.group() < 0)
        return;
    for (const auto& other : buttons_)
        if (other.get() != &button && other->kind() == TSkinButton::Toggle &&
            other->group() == button.group())
            other->setChecked(false);
}

void TSkin::SetChecked(const QString& name, bool checked) {
    forButton(name, [&](TSkinButton& b) { check(b, checked); });
}

void TSkin::SetChecked(const QStringList& names, bool checked) {
    for (const QString& name : names)
        SetChecked(name, checked);
}

bool TSkin::IsChecked(const QString& name) const {
    const TSkinButton* button = FindButton(name);
    return button && button->isChecked();
}

bool TSkin::IsHot(const QString& name) const {
    const TSkinButton* button = FindButton(name);
    return button && button->isHot();
}

void TSkin::MakeToggle(const QString& name, int group, bool hoverSuppressed) {
    forButton(name, [&](TSkinButton& b) { b.makeToggle(group, hoverSuppressed); });
}

void TSkin::MakeToggle(const QStringList& names, int group, bool hoverSuppressed) {
    for (const QString& name : names)
        MakeToggle(name, group, hoverSuppressed);
}

void TSkin::MakeSwatch(const QString& name, bool recolourWhite) {
    forButton(name, [&](TSkinButton& b) { b.makeSwatch(recolourWhite); });
}

void TSkin::MakeTint(const QString& name, int opacity) {
    forButton(name, [&](TSkinButton& b) { b.makeTint(opacity); });
}

void TSkin::SetColour(const QString& name, uint32_t colour, int opacity, bool refresh) {
    // Refreshes only when setColour reports true and refresh is asked for.
    if (TSkinButton* button = FindButton(name);
        button && button->setColour(colour, opacity) && refresh)
        Refresh();
}

void TSkin::SetRainbow(const QString& name, bool rainbow) {
    forButton(name, [&](TSkinButton& b) { b.setRainbow(rainbow); });
}

void TSkin::MakeSpin(const QString& name, int minimum, int maximum, int value, bool showValue,
                     const QString& text) {
    forButton(name, [&](TSkinButton& b) { b.makeSpin(minimum, maximum, value, showValue, text); });
}

void TSkin::SetSpinValue(const QString& name, int value, const QString& text) {
    forButton(name, [&](TSkinButton& b) { b.setSpinValue(value, text); });
}

void TSkin::MakeSlider(const QString& name, int minimum, int maximum, int value, bool reversed,
                       bool thumbWanted, int arrowSide, int fillX, int fillY, int fillWidth,
                       int fillHeight, bool drawWhenDisabled) {
    forButton(name, [&](TSkinButton& b) {
        b.makeSlider(minimum, maximum, value, reversed, thumbWanted, arrowSide, fillX, fillY,
                     fillWidth, fillHeight, drawWhenDisabled);
    });
}

void TSkin::SetSliderValue(const QString& name, int value) {
    forButton(name, [&](TSkinButton& b) { b.setSliderValue(value); });
}

void TSkin::MakePercent(const QString& name, int minimum, int maximum, int value, bool showText,
                        bool reversed, int threshold) {
    forButton(name, [&](TSkinButton& b) {
        b.makePercent(minimum, maximum, value, showText, reversed, threshold);
    });
}

void TSkin::SetPercentRange(const QString& name, int minimum, int maximum, int value) {
    forButton(name, [&](TSkinButton& b) { b.setPercentRange(minimum, maximum, value); });
}

void TSkin::SetPercentValue(const QString& name, int value) {
    forButton(name, [&](TSkinButton& b) { b.setPercentValue(value); });
}

void TSkin::SetOwnImages(const QString& name, const QString& folder, const QString& normal,
                         const QString& hover, const QString& pressed, const SkinRect& rect) {
    forButton(name, [&](TSkinButton& b) { b.setOwnImages(folder, normal, hover, pressed, rect); });
}

void TSkin::RestoreFaces(const QString& name) {
    // The definition's picture paths are whole already.
    const SkinDefinition& own = canvas_.files;
    // The folder is empty because the paths in files are already resolved. samePlace is true.
    forButton(name, [&](TSkinButton& b) {
        b.setFaces(QString(), {own.normal, own.over, own.down, own.disable}, true);
    });
}

void TSkin::SetFaces(const QString& name, const QString& folder, const QString& normal,
                     const QString& hover, const QString& pressed, const QString& disabled,
                     bool samePlace) {
    forButton(name, [&](TSkinButton& b) {
        b.setFaces(folder, {normal, hover, pressed, disabled}, samePlace);
    });
}

void TSkin::LinkButtons(const QString& name, const QString& linkedName, bool linkedVisible,
                        bool linkedAreaHits, bool linkedIgnoresChecked) {
    // The linked button's visibility is set even when name finds no button. An unknown linkedName
    // links a null button.
    TSkinButton* linked = FindButton(linkedName);
    if (linked)
        linked->setVisible(linkedVisible);
    forButton(name, [&](TSkinButton& b) { b.link(linked, linkedAreaHits, linkedIgnoresChecked); });
}

// An empty name redraws every button; otherwise only the first button with that name is redrawn.
void TSkin::Redraw(const QString& name, bool relayout) {
    for (const auto& button : buttons_) {
        if (!name.isEmpty() && button->name() != name)
            continue;
        if (relayout)
            button->relayoutCaption();
        button->draw();
        if (!name.isEmpty())
            break;
    }
    Refresh();
}

void TSkin::Refresh(bool force) {
    // force repaints even when nothing was drawn since the last call. update() only schedules the
    // paint.
    if (!canvas_.changed && !force)
        return;
    canvas_.changed = false;
    update();
}

void TSkin::InvokeClick(const QString& name) {
    // Delivers the button as a click would, for a known name only.
    if (TSkinButton* button = FindButton(name))
        deliver(button);
}

void TSkin::BringToFront() {
    show();
    raise();
}

void TSkin::showEvent(QShowEvent*) {
    // Pictures are taken before the first paint of a shown page.
    TakePictures();
}

void TSkin::hideEvent(QHideEvent*) {
    // Pages hide and show again within one pass of the event loop (a page switch, a
    // window shown again); only one still hidden afterwards lets its pictures go.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            DropPictures();
    });
}

void TSkin::paintEvent(QPaintEvent*) {
    // The composite is made again if the pictures were dropped before this paint arrived.
    TakePictures();
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_.composite);
    // The selection frame and then the focus ring are painted over the composite, so both stay on
    // top.
    if (selecting_) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selectionRect());
    }
    paintFocusRing(painter);
}

} // namespace kovrant
