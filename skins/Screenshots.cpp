// Renders every generated page through the skin engine with its captions filled in, as
// the program shows them, into PNG files: one look at the whole product per language.
//
// kovrant_skinshots <skins folder> <language table> <output folder> [font family]
//
// Window pages are cut to their outline (transparent outside). Exits non-zero when a
// page cannot be built or a caption does not fit its text rectangle.

#include "CaptionText.h"
#include "ColorRef.h"
#include "Pages.h"
#include "TSkin.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <cstdio>

using namespace kovrant;
using namespace kovrant::skins;

namespace {

int alignmentOf(Look look) {
    return look == Look::Check || look == Look::DropDown ? -1 : 0;
}

TextStyle styleOf(const Caption& caption, const TSkinButton& button) {
    const uint32_t colour =
        caption.colour
            ? colorRef(caption.colour->red(), caption.colour->green(), caption.colour->blue())
            : button.baseColour() ^ 0xFFFFFF;
    return {caption.pointSize, caption.bold ? int(TextStyle::Bold) : 0, colour};
}

// Fills the captions of the page; answers the names of those that do not fit.
QStringList fillCaptions(TSkin& skin, const Page& page, const QStringList& rows) {
    QStringList clipped;
    for (const Element& element : page.elements) {
        if (element.caption.empty())
            continue;
        const TSkinButton* button = skin.FindButton(element.name);
        if (!button)
            continue;
        skin.SetCaptionStyle(element.name, captionText(element.caption, rows),
                             alignmentOf(element.look), styleOf(element.caption, *button),
                             element.caption.wrap);
        if (!skin.FindButton(element.name)->captionFits())
            clipped << element.name;
    }
    return clipped;
}

QImage shot(const QString& skins, const Page& page, const QStringList& rows, const QString& font,
            QStringList& problems) {
    QWidget form;
    auto skin = TSkin::CreatePage(skins, page.definition, &form, {});
    if (!skin) {
        problems << page.definition + QStringLiteral(": cannot be built");
        return {};
    }
    skin->SetFontNameAndCharset(font, 0, false);
    skin->SetVisible(page.hiddenAtRest, false);
    for (const QString& name : fillCaptions(*skin, page, rows))
        problems << page.definition + QStringLiteral(": caption of \"") + name +
                        QStringLiteral("\" does not fit");
    skin->Redraw();
    QImage image = skin->Composite().convertToFormat(QImage::Format_ARGB32);
    if (page.window && skin->ShowShaped(0, 0, 0, 0, false, colorRef(255, 255, 255))) {
        QImage cut(image.size(), QImage::Format_ARGB32);
        cut.fill(Qt::transparent);
        QPainter painter(&cut);
        painter.setClipRegion(form.mask());
        painter.drawImage(0, 0, image);
        painter.end();
        image = cut;
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4 || arguments.size() > 5) {
        std::fprintf(stderr, "usage: kovrant_skinshots SKINS_DIR TABLE.txt OUT_DIR [FONT]\n");
        return 2;
    }
    const QStringList rows = readLanguageRows(arguments[2]);
    if (rows.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[2]));
        return 1;
    }
    const QDir out(arguments[3]);
    QDir().mkpath(out.path());
    const QString font = arguments.size() == 5 ? arguments[4] : QStringLiteral("Noto Sans");

    QStringList problems;
    for (const Page& page : allPages()) {
        const QImage image = shot(arguments[1], page, rows, font, problems);
        if (image.isNull())
            continue;
        QString name = page.definition;
        name.replace(u'/', u'_').replace(QStringLiteral(".ini"), QStringLiteral(".png"));
        if (!image.save(out.filePath(name)))
            problems << out.filePath(name) + QStringLiteral(": cannot be written");
    }
    for (const QString& problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    return problems.isEmpty() ? 0 : 1;
}
