/*
 * Implements one element of a skinned page: its hit, image and text rectangles taken from a
 * [BUTTONPOS] line, its mouse state, and the behaviour of its kinds (toggle, swatch, tint, spin,
 * slider, percent bar), all drawn into the SkinCanvas it shares with the other buttons of its
 * page. Mouse input goes through updateMouse, which updates the whole-button StateRect and the
 * kind's sub-rectangles and records clicks; takeClick then consumes those click flags and turns
 * them into a value change. Setters change a field and call draw() straight away, so the canvas
 * always holds the current look. Pictures follow the page: setFaces pastes files into the canvas
 * page images, own images come from SkinImageCache, and takePictures/dropPictures rebuild or
 * release them as the page shows or hides.
 */
#include "TSkinButton.h"

#include "SkinDefinition.h"
#include "SkinImage.h"
#include "SkinImageCache.h"

#include <algorithm>

namespace kovrant {

// The rectangle is clipped to one pixel inside the page image: x 10, w 50, offsetX 5 on a
// 40-pixel-wide page gives left 15, right min(65, 39) = 39. The caption colour starts as the
// complement of the page colour under the button's centre.
TSkinButton::TSkinButton(SkinCanvas& canvas, const SkinPictureProbe& normal,
                         const ButtonPosLine& line, int offsetX, int offsetY)
    : canvas_(canvas)
    , name_(line.name)
    , oneShot_(line.oneShot()) {
    const int pageWidth = normal.size().width();
    const int pageHeight = normal.size().height();
    SkinRect r{line.x + offsetX, line.y + offsetY, 0, 0};
    r.right = std::min(r.left + line.w, pageWidth - 1);
    r.bottom = std::min(r.top + line.h, pageHeight - 1);
    hit_.rect = imageRect_ = textRect_ = r;
    if (line.slanted()) {
        hit_.leftSlant = line.a;
        // Without a second slant the right edge leans like the left one; a positive left slant or
        // a negative right slant narrows the text rectangle by that amount.
        hit_.rightSlant = line.b == ButtonPosLine::NoSlant ? line.a : line.b;
        if (hit_.leftSlant > 0)
            textRect_.left += hit_.leftSlant;
        if (hit_.rightSlant < 0)
            textRect_.right += hit_.rightSlant;
    } else if (line.hasSubRect()) {
        // A sub-rectangle axis is taken only when it lies wholly inside the button; otherwise the
        // text keeps the full width or height.
        if (line.c > 0 && line.a >= r.left && line.a + line.c <= r.right) {
            textRect_.left = line.a;
            textRect_.right = line.a + line.c;
        }
        if (line.d > 0 && line.b >= r.top && line.b + line.d <= r.bottom) {
            textRect_.top = line.b;
            textRect_.bottom = line.b + line.d;
        }
    }
    const QPoint centre(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
    if (SkinRect{0, 0, pageWidth, pageHeight}.contains(centre))
        baseColour_ = normal.colourAt(centre.x(), centre.y());
    // XOR with 0xFFFFFF flips each colour channel, e.g. base 0x202020 gives caption 0xDFDFDF; a
    // centre outside the page keeps the default base colour.
    captionColour_ = baseColour_ ^ 0xFFFFFF;
    for (auto& style : styles_)
        style.colour = captionColour_;
}

QString TSkinButton::hintText() const {
    // The caption stands in for the hint when hints are off or the hint was set empty with
    // useCaption.
    return !hintEnabled_ || hintUsesCaption_ ? caption_ : hint_;
}

// Mouse -----------------------------------------------------------------------------------

bool TSkinButton::overHitArea(QPoint p) const {
    if (hit_.hit(p))
        return true;
    // The linked area counts only when enabled, and when a linked button exists its own hit shape
    // (slants included) must also accept the point.
    return linkedAreaHits_ && linkedArea_.contains(p) && (!linked_ || linked_->hit_.hit(p));
}

bool TSkinButton::updateSub(StateRect& sub, const MouseInput& in) {
    // While one sub-rectangle holds the mouse the others ignore input, so a press on the increment
    // arrow dragged onto the decrement arrow does not engage it.
    if (subCapture_ && subCapture_ != &sub)
        return false;
    const bool over = in.pos && in.inFront && visible_ && isActive() && sub.hit(*in.pos);
    const bool changed = sub.update(in, over);
    if (sub.held)
        subCapture_ = &sub;
    else if (subCapture_ == &sub)
        subCapture_ = nullptr;
    return changed;
}

bool TSkinButton::updateMouse(const MouseInput& in) {
    // The pointer counts as over only with a known position, the page in front, and the button
    // visible and active.
    const bool over = in.pos && in.inFront && visible_ && isActive() && overHitArea(*in.pos);
    bool changed = hit_.update(in, over);
    if (kind_ == Spin) {
        changed |= updateSub(spin_.valueArea, in);
        changed |= updateSub(spin_.increment, in);
        changed |= updateSub(spin_.decrement, in);
    } else if (kind_ == Slider) {
        if (slider_.thumbShown) {
            changed |= updateSub(slider_.thumb, in);
            // While the thumb is held with the mouse down it follows the pointer; thumbMoved then
            // feeds takeClick on every move and on release.
            if (slider_.thumb.held && in.pos && in.down) {
                followMouse(*in.pos);
                changed = true;
            }
            // Dragging and dropping the thumb both go through the click step, which turns
            // the mouse position into a value.
            if (slider_.thumbMoved)
                hit_.clicked = true;
        }
        changed |= updateSub(slider_.track, in);
    }
    return changed;
}

bool TSkinButton::takeClick(const MouseInput& in) {
    switch (kind_) {
    case Spin: {
        // Each flag is read and cleared in one step, so a click acts once.
        const bool up = std::exchange(spin_.increment.clicked, false);
        const bool downStep = std::exchange(spin_.decrement.clicked, false);
        // A click on the value area is reported without changing the value; the callback reads
        // valueAreaHit.
        spin_.valueAreaHit = std::exchange(spin_.valueArea.clicked, false);
        if (spin_.valueAreaHit)
            return true;
        if (!up && !downStep)
            return false;
        // Stepping past a bound is no change: value 10 with maximum 10 and an up click clamps 11
        // back to 10 and answers false, so no click is delivered.
        const int stepped = std::clamp(spin_.value + (up ? 1 : -1), spin_.minimum, spin_.maximum);
        if (stepped == spin_.value)
            return false;
        setSpinValue(stepped, QString());
        return true;
    }
    case Slider: {
        const bool trackHit = std::exchange(slider_.track.clicked, false);
        if (!trackHit && !slider_.thumbMoved)
            return false;
        // During a drag the value follows the pointer; on release the thumb is snapped from its
        // dragged spot to the place of the stored value.
        const bool changed = in.pos && storeSliderValue(sliderValueAt(*in.pos));
        if (!in.down) {
            slider_.thumbMoved = false;
            placeThumb();
        }
        return changed;
    }
    case Percent:
        return false;
    default: // toggles are clicked by their page, which knows their group
        return true;
    }
}

void TSkinButton::setArmed(bool armed) {
    armed_ = armed;
    draw();
}

void TSkinButton::resetMouse() {
    // All sub-rectangles are cleared whatever the kind, along with any sub-rectangle capture.
    for (StateRect* r : {&hit_, &spin_.valueArea, &spin_.increment, &spin_.decrement,
                         &slider_.track, &slider_.thumb})
        r->clearMouse();
    subCapture_ = nullptr;
}

// checked_ is changed only for the duration of draw and restored after, so the preview alters the
// look and never the state. Covered without keepChecked draws unchecked and hovered; a checked
// button kept checked is drawn without hover.
void TSkinButton::previewSelection(bool covered, bool keepChecked) {
    const bool checked = checked_;
    if (covered && !keepChecked)
        checked_ = false;
    hit_.hover = covered && !(checked && keepChecked);
    draw();
    checked_ = checked;
}

// State -----------------------------------------------------------------------------------

bool TSkinButton::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return false;
    enabled_ = enabled;
    draw();
    return true;
}

bool TSkinButton::setVisible(bool visible) {
    // A button left drawn counts as a change even at the same visibility, so this clears the
    // left-drawn state.
    if (visible_ == visible && !leftDrawn_)
        return false;
    visible_ = visible;
    leftDrawn_ = false;
    hideRedrawPending_ = !visible;
    draw();
    return true;
}

bool TSkinButton::setChecked(bool checked) {
    if (checked_ == checked)
        return false;
    checked_ = checked;
    draw();
    return true;
}

void TSkinButton::setTextColour(uint32_t colour) {
    captionColour_ = colour;
    for (auto& style : styles_)
        style.colour = colour;
}

void TSkinButton::setHint(const QString& text, bool enabled, bool useCaption) {
    hint_ = text;
    hintEnabled_ = enabled;
    // The caption is used only when no hint text is given.
    hintUsesCaption_ = text.isEmpty() && useCaption;
}

bool TSkinButton::setCaption(const QString& text) {
    // The caption is laid out even when the text is unchanged, so style changes made before this
    // call (as setCaptionStyle does) reach the layout.
    layoutCaption(text);
    if (text == caption_)
        return false;
    caption_ = text;
    draw();
    return true;
}

bool TSkinButton::setCaptionStyle(const QString& text, int alignment,
                                  const std::array<TextStyle, 4>& styles, bool wordWrap,
                                  bool disabled, bool hitFollowsCaption, const SkinRect& textRect) {
    // enabled_ equal to disabled means the enabled state is about to flip.
    bool other = alignment_ != alignment || styles_ != styles || wordWrap_ != wordWrap ||
                 enabled_ == disabled || hitFollowsCaption_ != hitFollowsCaption;
    alignment_ = alignment;
    styles_ = styles;
    wordWrap_ = wordWrap;
    enabled_ = !disabled;
    hitFollowsCaption_ = hitFollowsCaption;
    if (!textRect.isEmpty() && textRect != textRect_) {
        textRect_ = textRect;
        other = true;
    }
    // A changed caption has already been drawn by setCaption, so no second draw is made.
    if (setCaption(text))
        return true;
    if (other)
        draw();
    return other;
}

// Kinds -----------------------------------------------------------------------------------

void TSkinButton::makeToggle(int group, bool hoverSuppressed) {
    kind_ = Toggle;
    group_ = group;
    hoverSuppressed_ = hoverSuppressed;
}

void TSkinButton::makeSwatch(bool recolourWhite) {
    kind_ = Swatch;
    recolourWhite_ = recolourWhite;
}

void TSkinButton::makeTint(int opacity) {
    kind_ = Tint;
    // Only the low eight bits are kept: 300 becomes 44.
    opacity_ = opacity & 0xFF;
}

bool TSkinButton::setColour(uint32_t colour, int opacity) {
    // Only a tint with the same colour and opacity and no rainbow is left alone; every other call
    // redraws, and any colour turns the rainbow off.
    if (kind_ == Tint && colour == colour_ && opacity == opacity_ && !rainbow_)
        return false;
    colour_ = colour;
    opacity_ = opacity;
    rainbow_ = false;
    draw();
    return true;
}

bool TSkinButton::setRainbow(bool rainbow) {
    if (rainbow_ == rainbow)
        return false;
    rainbow_ = rainbow;
    draw();
    return true;
}

void TSkinButton::makeSpin(int minimum, int maximum, int value, bool showValue,
                           const QString& text) {
    kind_ = Spin;
    alignment_ = 0;
    spin_.minimum = minimum;
    spin_.maximum = maximum;
    spin_.showValue = showValue;
    layoutSpin();
    setSpinValue(value, text);
}

void TSkinButton::layoutSpin() {
    constexpr int ArrowsWidth = 16;
    const SkinRect& r = hit_.rect;
    SkinRect value{r.left, r.top, textRect_.right, r.bottom};
    // A text rectangle as wide as the image means no sub-rectangle was given, so 16 pixels are
    // kept at the right for the arrows. For a button 0..100 by 0..20 the value area is 0..84,
    // increment 84..100 by 0..10, decrement 84..100 by 10..20.
    if (textRect_.width() == imageRect_.width()) {
        value.right = r.right - ArrowsWidth;
        textRect_ = value;
    }
    const int middle = r.top + r.height() / 2;
    spin_.valueArea.rect = value;
    spin_.increment.rect = {value.right, r.top, r.right, middle};
    spin_.decrement.rect = {value.right, middle, r.right, r.bottom};
}

bool TSkinButton::setSpinValue(int value, const QString& text) {
    // std::max keeps the clamp bounds ordered; with maximum below minimum the value becomes
    // minimum.
    spin_.value = std::clamp(value, spin_.minimum, std::max(spin_.minimum, spin_.maximum));
    caption_ = spin_.showValue ? QString::number(spin_.value) : text;
    draw();
    return true;
}

void TSkinButton::makeSlider(int minimum, int maximum, int value, bool reversed, bool thumbWanted,
                             int arrowSide, int fillX, int fillY, int fillWidth, int fillHeight,
                             bool drawWhenDisabled) {
    kind_ = Slider;
    auto& s = slider_;
    s.track.rect = hit_.rect;
    s.minimum = minimum;
    s.maximum = maximum;
    s.reversed = reversed;
    // A track taller than wide is vertical; the thumb is the first image of the chosen arrow and
    // is shown only when it exists and fits the track.
    s.vertical = hit_.rect.height() > hit_.rect.width();
    s.arrow = s.vertical ? (arrowSide ? SkinCanvas::ArrowRight : SkinCanvas::ArrowLeft)
                         : (arrowSide ? SkinCanvas::ArrowDown : SkinCanvas::ArrowUp);
    const QImage& thumb = canvas_.arrows[size_t(s.arrow)][0];
    s.thumbShown = thumbWanted && thumb.width() > 0 && thumb.height() > 0 &&
                   thumb.width() <= s.track.rect.width() && thumb.height() <= s.track.rect.height();
    s.fillX = fillX;
    s.fillY = fillY;
    s.fillWidth = fillWidth;
    s.fillHeight = fillHeight;
    s.drawWhenDisabled = drawWhenDisabled;
    // The value is stored here first, so setSliderValue finds no change and only places the thumb
    // and draws.
    s.value = std::clamp(value, minimum, std::max(minimum, maximum));
    setSliderValue(value);
}

bool TSkinButton::storeSliderValue(int value) {
    value = std::clamp(value, slider_.minimum, std::max(slider_.minimum, slider_.maximum));
    if (value == slider_.value)
        return false;
    slider_.value = value;
    return true;
}

bool TSkinButton::setSliderValue(int value) {
    storeSliderValue(value);
    placeThumb();
    draw();
    return true;
}

void TSkinButton::placeThumb() {
    const auto& s = slider_;
    const SkinRect& track = s.track.rect;
    SkinRect& thumb = slider_.thumb.rect;
    // An empty or inverted range gives an empty thumb rectangle.
    if (s.maximum <= s.minimum) {
        thumb = {};
        return;
    }
    const QImage& image = canvas_.arrows[size_t(s.arrow)][0];
    const int w = s.thumbShown ? image.width() : 0;
    const int h = s.thumbShown ? image.height() : 0;
    const int v = s.reversed ? s.maximum + s.minimum - s.value : s.value;
    const int length = s.vertical ? track.height() - h : track.width() - w;
    // Example: range 0..100, value 25, horizontal track 110 wide with a 10-wide thumb: length 100,
    // offset 25, thumb left at track.left + 25. Vertical offsets are measured up from the bottom.
    const int offset = int(double(v - s.minimum) * length / (s.maximum - s.minimum) + 0.5);
    if (s.vertical)
        thumb = {track.left, track.bottom - offset - h, track.left + w, track.bottom - offset};
    else
        thumb = {track.left + offset, track.top, track.left + offset + w, track.top + h};
}

int TSkinButton::sliderValueAt(QPoint p) const {
    const auto& s = slider_;
    const SkinRect& track = s.track.rect;
    const int thumbLength = !s.thumbShown ? 0
                            : s.vertical  ? s.thumb.rect.height()
                                          : s.thumb.rect.width();
    // The thumb centre travels between start and end, each inset by half the thumb. Track 0..110
    // with a 10-wide thumb: start 5, end 105; x 55 gives distance 50 of span 100, so value 50 in
    // range 0..100.
    const int start = (s.vertical ? track.top : track.left) + thumbLength / 2;
    const int end = std::max(start, (s.vertical ? track.bottom : track.right) - thumbLength / 2);
    const int at = std::clamp(s.vertical ? p.y() : p.x(), start, end);
    const int distance = s.vertical ? end - at : at - start;
    // A track no longer than the thumb gives a span of 0, replaced by 1 to avoid dividing by zero.
    const int span = end - start == 0 ? 1 : end - start;
    const int v = int(double(distance) * (s.maximum - s.minimum) / span + 0.5);
    const int value = s.reversed ? s.maximum - v : s.minimum + v;
    return std::clamp(value, s.minimum, std::max(s.minimum, s.maximum));
}

void TSkinButton::followMouse(QPoint p) {
    const SkinRect& track = slider_.track.rect;
    SkinRect& thumb = slider_.thumb.rect;
    const int w = thumb.width();
    const int h = thumb.height();
    if (slider_.vertical) {
        // The thumb is centred on the pointer and clamped inside the track, keeping its size.
        thumb.top = std::clamp(p.y() - h / 2, track.top, track.bottom - h);
        thumb.bottom = thumb.top + h;
    } else {
        thumb.left = std::clamp(p.x() - w / 2, track.left, track.right - w);
        thumb.right = thumb.left + w;
    }
    slider_.thumbMoved = true;
}

void TSkinButton::makePercent(int minimum, int maximum, int value, bool showText, bool reversed,
                              int threshold) {
    kind_ = Percent;
    percent_.showText = showText;
    percent_.reversed = reversed;
    percent_.threshold = threshold;
    setPercentRange(minimum, maximum, value);
}

void TSkinButton::setPercentRange(int minimum, int maximum, int value) {
    percent_.minimum = minimum;
    percent_.maximum = maximum;
    percent_.value = value;
    retextPercent();
    draw();
}

bool TSkinButton::setPercentValue(int value) {
    if (value == percent_.value)
        return false;
    percent_.value = value;
    retextPercent();
    draw();
    return true;
}

int TSkinButton::percentCovered() const {
    const int range =
        percent_.maximum - percent_.minimum <= 0 ? 1 : percent_.maximum - percent_.minimum;
    const qint64 scaled = qint64(percent_.value - percent_.minimum) * 100;
    // Non-negative shares round up: range 0..3, value 1 gives (100 + 2) / 3 = 34; a value below
    // minimum gives 0.
    const qint64 p = scaled >= 0 ? (scaled + range - 1) / range : scaled / range;
    return int(std::clamp<qint64>(p, 0, 100));
}

void TSkinButton::retextPercent() {
    const int range =
        percent_.maximum - percent_.minimum <= 0 ? 1 : percent_.maximum - percent_.minimum;
    // The text rounds down, unlike percentCovered: value 1 of 0..3 reads "33%" while 34 is
    // covered. A negative value, whatever the minimum, reads "?".
    if (!percent_.showText)
        caption_.clear();
    else if (percent_.value < 0)
        caption_ = QStringLiteral("?");
    else
        caption_ =
            QStringLiteral("%1%").arg(qint64(percent_.value - percent_.minimum) * 100 / range);
}

// Pictures --------------------------------------------------------------------------------

bool TSkinButton::setOwnImages(const QString& folder, const QString& normal, const QString& hover,
                               const QString& pressed, const SkinRect& rect) {
    ownFolder_ = folder;
    ownFiles_ = {normal, hover, pressed};
    ownRect_ = rect;
    // A page off screen takes the pictures when it shows again.
    if (!canvas_.holdsPictures())
        return !rect.isEmpty();
    const bool loaded = loadOwnImages();
    if (loaded)
        draw();
    return loaded;
}

bool TSkinButton::loadOwnImages() {
    const QSize size(ownRect_.width(), ownRect_.height());
    for (size_t i = 0; i < ownImages_.size(); ++i)
        ownImages_[i] = SkinImageCache::load(skinPath(ownFolder_, ownFiles_[i]), size);
    // An empty rectangle or any missing file discards all own images and the record, so later
    // takePictures calls do not try again.
    if (ownRect_.isEmpty() || std::any_of(ownImages_.begin(), ownImages_.end(),
                                          [](const QImage& i) { return i.isNull(); })) {
        ownImages_ = {};
        ownRect_ = {};
        ownFiles_ = {};
        return false;
    }
    return true;
}

bool TSkinButton::setFaces(const QString& folder, const std::array<QString, 4>& files,
                           bool samePlace) {
    bool changed = false;
    for (size_t i = 0; i < files.size(); ++i) {
        // An empty disabled face falls back to the normal face; unchanged or empty file names are
        // skipped.
        const QString& file = i == Disabled && files[i].isEmpty() ? files[Face] : files[i];
        if (file.isEmpty() || file == faces_[i].file)
            continue;
        faces_[i] = {folder, file, samePlace};
        changed = paintFace(i) || changed;
    }
    if (changed && visible_)
        draw();
    // Faces are pasted even while hidden, but only a visible button redraws and answers true.
    return changed && visible_;
}

bool TSkinButton::paintFace(size_t index) {
    // Face index order: Normal, Over, Down, Disable page images.
    QImage* const targets[4] = {&canvas_.normal, &canvas_.over, &canvas_.down, &canvas_.disable};
    const FacePicture& source = faces_[index];
    QImage& target = *targets[index];
    // A page image released with the pictures is null; takePictures pastes the face once it is
    // back.
    if (source.file.isEmpty() || target.isNull())
        return false;
    const QImage face = loadSkinImage(skinPath(source.folder, source.file));
    if (face.isNull())
        return false;
    const SkinRect& r = hit_.rect;
    // With samePlace the face is read at the button's own position in the file, otherwise from its
    // top-left: r.left 40 and x 42 read source column 42 or 2.
    const QPoint from = source.samePlace ? QPoint(r.left, r.top) : QPoint(0, 0);
    const SkinRect area = r.clippedTo({0, 0, target.width(), target.height()});
    for (int y = area.top; y < area.bottom; ++y) {
        const int sy = y - r.top + from.y();
        if (sy < 0 || sy >= face.height())
            continue;
        for (int x = area.left; x < area.right; ++x) {
            const int sx = x - r.left + from.x();
            if (sx >= 0 && sx < face.width())
                std::copy_n(face.constScanLine(sy) + 3 * sx, 3, target.scanLine(y) + 3 * x);
        }
    }
    return true;
}

void TSkinButton::takePictures() {
    // Pictures are taken again as the page shows: faces are pasted into the fresh page images and
    // recorded own images reloaded.
    for (size_t i = 0; i < faces_.size(); ++i)
        paintFace(i);
    if (!ownFiles_[0].isEmpty())
        loadOwnImages();
}

void TSkinButton::dropPictures() {
    // Only own images are released here; faces live in the canvas page images.
    ownImages_ = {};
}

void TSkinButton::drawWhole() {
    hideRedrawPending_ = !visible_;
    draw();
}

void TSkinButton::link(TSkinButton* linked, bool linkedAreaHits, bool linkedIgnoresChecked) {
    linked_ = linked;
    // The linked area is the linked button's image rectangle at link time; a null link clears it.
    linkedArea_ = linked ? linked->imageRect_ : SkinRect{};
    linkedAreaHits_ = linkedAreaHits;
    linkedIgnoresChecked_ = linkedIgnoresChecked;
    draw();
}

} // namespace kovrant
