// Drawing a button into its page's composite, and laying its caption out.
#include "ColorRef.h"
#include "TSkinButton.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace kovrant {

namespace {

// Pixels kept free on the aligned side of the text rectangle: drawText trims the box by it,
// captionRoom subtracts it, and layoutCaption adds it back when the hit area follows a left- or
// right-aligned caption.
constexpr int CaptionMargin = 4;

// True when each of the pixel's three bytes is at or below threshold, that is, the pixel is near
// black; drawTint only blends into pixels whose mask passes this test.
bool allAtMost(const uchar* p, int threshold) {
    return p[0] <= threshold && p[1] <= threshold && p[2] <= threshold;
}

} // namespace

// The checks run in a fixed order: hidden first, then checked, then hover. So a checked button
// shows the down picture even when it is hovered or disabled. A hidden button shows the normal
// picture when the page has no hide picture or the button was left drawn. A disabled button falls
// back to normal when the page has no disable picture.
const QImage& TSkinButton::stateImage(const StateRect& state) const {
    if (!visible_)
        return canvas_.hide.isNull() || leftDrawn_ ? canvas_.normal : canvas_.hide;
    if (checked_)
        return canvas_.down;
    if (isActive()) {
        if (!state.hover)
            return canvas_.normal;
        if (state.pressed)
            return canvas_.down;
        // A toggle with hover suppressed keeps its normal face under the mouse, though a press
        // still shows the down picture.
        return kind_ == Toggle && hoverSuppressed_ ? canvas_.normal : canvas_.over;
    }
    return canvas_.disable.isNull() ? canvas_.normal : canvas_.disable;
}

// Unlike stateImage, inactivity is tested before checked, so a checked but disabled button has a
// down face and a Disabled caption style.
TSkinButton::StateImage TSkinButton::textState() const {
    if (!isActive())
        return Disabled;
    if (checked_ || (hit_.hover && hit_.pressed))
        return Pressed;
    return hit_.hover ? Hover : Face;
}

QFont TSkinButton::styledFont(const TextStyle& style) const {
    QFont font = canvas_.font;
    // Converts points at 96 dpi to pixels, rounding to nearest because 36 is half of 72. Size 8
    // gives (768 + 36) / 72 = 11, and size 9 gives 900 / 72 = 12. A size of zero or less still
    // yields 1 pixel.
    font.setPixelSize(std::max(1, (style.size * 96 + 36) / 72));
    font.setBold(style.style & TextStyle::Bold);
    font.setItalic(style.style & TextStyle::Italic);
    font.setUnderline(style.style & TextStyle::Underline);
    font.setStrikeOut(style.style & TextStyle::StrikeOut);
    return font;
}

// A hidden button repaints only once after hiding, while hideRedrawPending_ is set, except a Tint,
// which repaints every time. When hiding, only the face and any tint are drawn, so the caption,
// swatch, own images and linked area vanish with it. The changed flag tells the page the composite
// needs showing.
void TSkinButton::draw() {
    if (!visible_ && !hideRedrawPending_ && kind_ != Tint)
        return;
    const bool hiding = !visible_;
    hideRedrawPending_ = false;
    drawFace();
    if (!hiding) {
        drawCaption();
        if (kind_ == Swatch)
            drawSwatch();
    }
    if (kind_ == Tint)
        drawTint(hit_.rect);
    if (!hiding)
        drawOwnAndLinked();
    canvas_.changed = true;
}

void TSkinButton::drawFace() {
    // A spin copies its value area from the normal picture and each arrow from that arrow's own
    // state, so the two arrows hover and press separately.
    if (kind_ == Spin) {
        canvas_.copyFrom(canvas_.normal, spin_.valueArea.rect);
        canvas_.copyFrom(stateImage(spin_.increment), spin_.increment.rect);
        canvas_.copyFrom(stateImage(spin_.decrement), spin_.decrement.rect);
    } else if (kind_ == Slider && visible_) {
        drawSlider();
    } else if (kind_ == Percent && visible_) {
        drawPercent();
    } else {
        canvas_.copyFrom(stateImage(hit_), imageRect_, hit_.leftSlant, hit_.rightSlant);
    }
}

// Paints straight into the composite, clipped to this button's image rectangle. This clip holds
// even when drawing a linked button's caption at the linked button's text rectangle. The shift
// moves the whole box and is used for the outline passes.
void TSkinButton::drawText(const SkinRect& rect, const QString& text, const TextStyle& style,
                           int flags, QPoint shift) {
    // A null composite has nothing a QPainter could paint on, and empty text or an empty rectangle
    // shows nothing.
    if (text.isEmpty() || rect.isEmpty() || canvas_.composite.isNull())
        return;
    QPainter painter(&canvas_.composite);
    painter.setClipRect(imageRect_.toQRect());
    const QFont font = styledFont(style);
    painter.setFont(font);
    painter.setPen(toQColor(style.colour));
    QRect box = rect.toQRect().translated(shift);
    if (flags & Qt::AlignLeft)
        box.setLeft(box.left() + CaptionMargin);
    else if (flags & Qt::AlignRight)
        box.setRight(box.right() - CaptionMargin);
    // Single-line text is elided at the right to the trimmed box width. Wrapped text is drawn
    // whole and only the clip cuts it.
    const QString shown = flags & Qt::TextWordWrap
                              ? text
                              : QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, flags, shown);
}

void TSkinButton::drawCaption() {
    // Percent bars draw their caption themselves in drawPercent, outlined over the bar.
    if (caption_.isEmpty() || kind_ == Percent)
        return;
    const TextStyle& style = styles_[size_t(textState())];
    if (kind_ == Spin) {
        // Spin captions are centred on one line, whatever the alignment and wrap settings say.
        drawText(textRect_, caption_, style, Qt::AlignCenter | Qt::TextSingleLine);
        return;
    }
    const int horizontal = alignment_ < 0   ? Qt::AlignLeft
                           : alignment_ > 0 ? Qt::AlignRight
                                            : Qt::AlignHCenter;
    const int wrap = wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine;
    drawText(textRect_, caption_, style, horizontal | Qt::AlignVCenter | wrap);
}

// Works on the composite's bytes at three per pixel, written in red, green, blue order, over the
// text rectangle clipped to the canvas.
void TSkinButton::drawSwatch() {
    const SkinRect area = textRect_.clippedTo(canvas_.bounds());
    if (area.isEmpty())
        return;
    QImage& image = canvas_.composite;
    if (rainbow_) {
        // The spectrum runs red, blue, green and back to red across the width.
        const double step = 768.0 / textRect_.width();
        double counter = 0;
        int phase = 0;
        // Only the first visible row is computed; the rows below are copied from it. The loop
        // spans the full text width, so hues stay at the same place when the area is clipped, and
        // only columns inside the area are written.
        uchar* first = image.scanLine(area.top);
        for (int x = textRect_.left; x < textRect_.right; ++x, counter += step) {
            while (counter > 255 && phase < 2) {
                counter -= 255;
                ++phase;
            }
            const int e = std::min(255, int(counter));
            const int r = phase == 0 ? 255 - e : phase == 2 ? e : 0;
            const int g = phase == 1 ? e : phase == 2 ? 255 - e : 0;
            const int b = phase == 0 ? e : phase == 1 ? 255 - e : 0;
            if (x >= area.left && x < area.right) {
                uchar* p = first + 3 * x;
                p[0] = uchar(r);
                p[1] = uchar(g);
                p[2] = uchar(b);
            }
        }
        for (int y = area.top + 1; y < area.bottom; ++y)
            std::copy_n(first + 3 * area.left, 3 * area.width(), image.scanLine(y) + 3 * area.left);
        return;
    }
    // NoFill leaves the face as drawn. With recolourWhite, only near-white pixels (each channel at
    // least 230) take the colour, so a white patch in the face becomes the swatch while its dark
    // outline stays.
    if (!recolourWhite_ && colour_ == NoFill)
        return;
    const uchar rgb[3] = {uchar(colorRefRed(colour_)), uchar(colorRefGreen(colour_)),
                          uchar(colorRefBlue(colour_))};
    for (int y = area.top; y < area.bottom; ++y) {
        uchar* p = image.scanLine(y) + 3 * area.left;
        for (int x = area.left; x < area.right; ++x, p += 3)
            if (!recolourWhite_ || (p[0] >= 230 && p[1] >= 230 && p[2] >= 230))
                std::copy_n(rgb, 3, p);
    }
}

// The page's colour mask is used when it covers the whole composite, with threshold 10. Otherwise
// the composite itself serves as the mask with threshold 50, so the dark pixels of the drawn face
// take the tint. Each pixel is tested before it is blended. An opacity outside 0..255, including
// the default of -1, falls back to 100. For example, colour 255 over 0 at opacity 100 gives 100.
void TSkinButton::drawTint(const SkinRect& rect) {
    const SkinRect area = rect.clippedTo(canvas_.bounds());
    const bool useMask = canvas_.colorMask.width() >= canvas_.composite.width() &&
                         canvas_.colorMask.height() >= canvas_.composite.height();
    const QImage& mask = useMask ? canvas_.colorMask : canvas_.composite;
    const int threshold = useMask ? 10 : 50;
    const int opacity = opacity_ >= 0 && opacity_ <= 255 ? opacity_ : 100;
    const int rgb[3] = {colorRefRed(colour_), colorRefGreen(colour_), colorRefBlue(colour_)};
    for (int y = area.top; y < area.bottom; ++y) {
        uchar* p = canvas_.composite.scanLine(y) + 3 * area.left;
        const uchar* m = mask.constScanLine(y) + 3 * area.left;
        for (int x = area.left; x < area.right; ++x, p += 3, m += 3) {
            if (!allAtMost(m, threshold))
                continue;
            // Divided by 255, not 256, so that full opacity gives exactly the colour.
            for (int c = 0; c < 3; ++c)
                p[c] = uchar((opacity * rgb[c] + (255 - opacity) * p[c]) / 255);
        }
    }
}

void TSkinButton::drawSlider() {
    const auto& s = slider_;
    // A disabled slider shows the disabled face, so that it reads as switched off rather
    // than as a track that does not respond; one that draws when disabled keeps its thumb
    // there, without the fill of the active colour.
    const bool active = isActive();
    canvas_.copyFrom(active || canvas_.disable.isNull() ? canvas_.normal : canvas_.disable,
                     s.track.rect);
    if (!active && !s.drawWhenDisabled)
        return;
    if (active)
        canvas_.copyFrom(canvas_.down, sliderFill());
    if (!s.thumbShown)
        return;
    // The thumb picture depends on the arrow side. A disabled slider uses the second picture of
    // that side when the page has one, and the first otherwise.
    const auto& images = canvas_.arrows[size_t(s.arrow)];
    const auto& keys = canvas_.arrowKeys[size_t(s.arrow)];
    const bool useDisabled = !active && !images[1].isNull();
    canvas_.blit(images[useDisabled ? 1 : 0], s.thumb.rect, true, keys[useDisabled ? 1 : 0]);
}

// Without a fill size, the fill runs from the track's start to the thumb's centre, or from the
// centre to the track's bottom when vertical. For example, a thumb at left 40 and width 10 ends
// the fill at 45. With a fill size, the rectangle is placed relative to the thumb, and the fillY
// offset is flipped for down or right arrows.
SkinRect TSkinButton::sliderFill() const {
    const auto& s = slider_;
    const SkinRect& thumb = s.thumb.rect;
    SkinRect fill = s.track.rect;
    if (s.fillWidth < 1 || s.fillHeight < 1) {
        const QPoint centre(thumb.left + thumb.width() / 2, thumb.top + thumb.height() / 2);
        if (s.vertical)
            fill.top = centre.y();
        else
            fill.right = centre.x();
        return fill;
    }
    const bool after = s.arrow == SkinCanvas::ArrowDown || s.arrow == SkinCanvas::ArrowRight;
    fill.left = thumb.left + s.fillX;
    fill.right = thumb.left + s.fillWidth;
    fill.top = thumb.top + (after ? -s.fillY : s.fillY);
    fill.bottom = fill.top + s.fillHeight - s.fillY;
    return fill;
}

// The bar runs along the longer side. Example: width 200 at 30 percent leaves 70 * 200 / 100 = 140
// uncovered, so the right edge moves in by 140 and a 60-pixel bar sits at the left; reversed, the
// left edge moves in instead. A vertical bar grows up from the bottom, or down from the top when
// reversed.
void TSkinButton::drawPercent() {
    canvas_.copyFrom(canvas_.normal, imageRect_);
    const SkinRect& r = hit_.rect;
    const int p = percentCovered();
    SkinRect bar = r;
    if (r.width() >= r.height()) {
        const int uncovered = (100 - p) * r.width() / 100;
        (percent_.reversed ? bar.left : bar.right) += percent_.reversed ? uncovered : -uncovered;
    } else {
        const int uncovered = (100 - p) * r.height() / 100;
        (percent_.reversed ? bar.bottom : bar.top) += percent_.reversed ? -uncovered : uncovered;
    }
    // Above the threshold the bar takes the over picture, otherwise the down picture.
    canvas_.copyFrom(p > percent_.threshold ? canvas_.over : canvas_.down, bar);
    if (caption_.isEmpty())
        return;
    const TextStyle& style = styles_[size_t(textState())];
    // The caption is drawn four times in the inverted colour, shifted one pixel diagonally each
    // way, then once in its own colour on top, so it reads on both the bar and the background. For
    // example, black becomes white.
    const TextStyle outline{style.size, style.style, style.colour ^ 0xFFFFFF};
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    for (const QPoint shift : {QPoint(-1, -1), QPoint(-1, 1), QPoint(1, 1), QPoint(1, -1)})
        drawText(r, caption_, outline, flags, shift);
    drawText(r, caption_, style, flags);
}

// Own images and the linked area follow this button's state. The linked button contributes only
// its text rectangle, caption and wrap setting, drawn in this button's current style. With
// linkedIgnoresChecked_, the linked area shows only hover and press, never the checked picture.
void TSkinButton::drawOwnAndLinked() {
    // Own images and the linked area come as normal (0), hover (1) and pressed (2).
    const auto pick = [&](bool ignoreChecked) {
        if (checked_ && !ignoreChecked)
            return 2;
        if (!isActive() || !hit_.hover)
            return 0;
        return hit_.pressed ? 2 : 1;
    };
    if (!ownRect_.isEmpty())
        canvas_.blit(ownImages_[size_t(pick(false))], ownRect_);
    if (!linked_)
        return;
    const QImage* sources[3] = {&canvas_.normal, &canvas_.over, &canvas_.down};
    canvas_.copyFrom(*sources[pick(linkedIgnoresChecked_)], linkedArea_);
    if (kind_ == Tint)
        drawTint(linkedArea_);
    const int wrap = linked_->wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine;
    drawText(linked_->textRect_, linked_->caption_, styles_[size_t(textState())],
             Qt::AlignCenter | wrap);
}

int TSkinButton::captionRoom() const {
    // Example: a 100-pixel text rectangle leaves 96 when left- or right-aligned, and 100 when
    // centred.
    return textRect_.width() - (alignment_ == 0 ? 0 : CaptionMargin);
}

void TSkinButton::layoutCaption(const QString& text) {
    // Measured in the current state's font. A wrapped caption is measured against the room width
    // in a very tall box, so that only its height grows. A false captionFits_ later makes
    // handleHint offer a balloon.
    const QFontMetrics metrics(captionFont());
    const int room = captionRoom();
    QSize needed;
    if (wordWrap_)
        needed =
            metrics.boundingRect(QRect(0, 0, std::max(1, room), 0x7FFF), Qt::TextWordWrap, text)
                .size();
    else
        needed = QSize(metrics.horizontalAdvance(text), metrics.height());
    captionFits_ = needed.width() <= room && (!wordWrap_ || needed.height() <= textRect_.height());

    // Without hitFollowsCaption the whole image rectangle takes clicks. With it, the hit area
    // shrinks to the caption.
    if (!hitFollowsCaption_) {
        hit_.rect = imageRect_;
        return;
    }
    const SkinRect& t = textRect_;
    const SkinRect& image = imageRect_;
    if (text.isEmpty()) {
        // With no caption, a centred layout, or a text rectangle that equals the image, the hit
        // area is left empty. Otherwise the strip beside the text rectangle on the aligned side
        // stays hittable.
        if (alignment_ == 0 || t == image)
            hit_.rect = {};
        else if (alignment_ < 0)
            hit_.rect = {image.left, image.top, t.left, image.bottom};
        else
            hit_.rect = {t.right, image.top, image.right, image.bottom};
        return;
    }
    // Example: a text rectangle 10..110 with a 40-pixel caption. Centred, the hit area is 40..80.
    // Left-aligned, it runs from the image's left to 10 + 4 + 40 = 54, so the margin strip counts
    // too.
    const int w = std::min(needed.width(), t.width());
    const int h = std::min(needed.height(), t.height());
    SkinRect follow{0, t.top + (t.height() - h) / 2, 0, 0};
    follow.bottom = follow.top + h;
    if (alignment_ == 0) {
        follow.left = t.left + (t.width() - w) / 2;
        follow.right = follow.left + w;
    } else if (alignment_ < 0) {
        follow.left = image.left;
        follow.right = t.left + CaptionMargin + w;
    } else {
        follow.left = t.right - CaptionMargin - w;
        follow.right = image.right;
    }
    hit_.rect = follow.clippedTo(image);
}

} // namespace kovrant
