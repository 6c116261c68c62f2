/*
 * Renders one skin page off-screen as an image. The constructor loads the page definition into a
 * TSkin tied to the form_ member, sets its font and applies the page's at-rest visibility.
 * Captions are then set per element, and image() redraws and composites the result. If the skin
 * failed to load, captions are ignored and the image is null. For window pages, the composite is
 * cut to the form's mask, so pixels outside the mask stay transparent.
 */
#include "PageShot.h"

#include "CaptionText.h"
#include "skin/ColorRef.h"

#include <QPainter>

namespace kovrant::skins {

namespace {

// Tick boxes and drop-downs keep their captions at the left, beside the box or chevron;
// so do captions beside an option mark.
int alignmentOf(const Element& element) {
    // Gives -1 for left-aligned captions and 0 otherwise; setCaption uses this when no alignment
    // is passed.
    return element.look == Look::Check || element.look == Look::DropDown || element.caption.left
               ? -1
               : 0;
}

TextStyle styleOf(const Caption& caption, const TSkinButton& button) {
    // Without an explicit colour the caption takes the inverse of the button's base colour:
    // 0x202020 becomes 0xDFDFDF.
    const uint32_t colour =
        caption.colour
            ? colorRef(caption.colour->red(), caption.colour->green(), caption.colour->blue())
            : button.baseColour() ^ 0xFFFFFF;
    return {caption.pointSize, caption.bold ? int(TextStyle::Bold) : 0, colour};
}

} // namespace

PageShot::PageShot(const QString& skinsFolder, const Page& page, const QString& fontFamily)
    : page_(page)
    , skin_(TSkin::CreatePage(skinsFolder, page.definition, &form_, {})) {
    if (!skin_)
        return;
    skin_->SetFontNameAndCharset(fontFamily, 0, false);
    skin_->SetVisible(page.hiddenAtRest, false);
}

void PageShot::setCaption(const Element& element, const QString& text,
                          std::optional<int> alignment) {
    // Element names the skin does not have are skipped silently.
    const TSkinButton* button = skin_ ? skin_->FindButton(element.name) : nullptr;
    if (!button)
        return;
    skin_->SetCaptionStyle(element.name, text, alignment.value_or(alignmentOf(element)),
                           styleOf(element.caption, *button), element.caption.wrap);
}

void PageShot::setCaptions(const QStringList& rows) {
    for (const Element& element : page_.elements) {
        // Elements with an empty caption keep whatever the skin already shows.
        if (!element.caption.empty())
            setCaption(element, captionText(element.caption, rows));
    }
}

QImage PageShot::image() {
    if (!skin_)
        return {};
    skin_->Redraw();
    QImage image = skin_->Composite().convertToFormat(QImage::Format_ARGB32);
    // The image is cut only when ShowShaped reports success; the mask then serves as a clip for
    // copying onto a transparent image.
    if (page_.window && skin_->ShowShaped(0, 0, 0, 0, false, colorRef(255, 255, 255))) {
        QImage cut(image.size(), QImage::Format_ARGB32);
        cut.fill(Qt::transparent);
        QPainter painter(&cut);
        painter.setClipRegion(form_.mask());
        painter.drawImage(0, 0, image);
        painter.end();
        image = cut;
    }
    return image;
}

} // namespace kovrant::skins
