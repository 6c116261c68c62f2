#pragma once

#include "PageSpec.h"
#include "skin/TSkin.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

namespace kovrant::skins {

// A generated page built by the skin engine from the skins folder, in one caption font,
// the way the program shows it: the elements the page keeps hidden at rest left out.
class PageShot {
public:
    // Null skin() when the page cannot be built.
    PageShot(const QString& skinsFolder, const Page& page, const QString& fontFamily);

    TSkin* skin() const { return skin_.get(); }

    // Gives the element the text in the style the page code uses for it, in the alignment
    // its look suggests unless the page code aligns it otherwise (0 centred, negative left).
    void setCaption(const Element& element, const QString& text, std::optional<int> alignment = {});
    // Every element's caption in the language of the table's rows.
    void setCaptions(const QStringList& rows);

    // The page as it shows: window pages cut to their outline, transparent outside.
    QImage image();

private:
    Page page_;
    QWidget form_;
    std::unique_ptr<TSkin> skin_;
};

} // namespace kovrant::skins
