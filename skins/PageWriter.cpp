/*
 * Turns a Page description into the files the skin engine reads. writePage renders one bitmap per
 * state through renderState, adds a colour mask and a window mask when needed, draws the extra
 * pictures, and builds INI text with a [SCREEN] section of image keys and a [BUTTONPOS] line per
 * element. The definition file is written last, so any failed image leaves no new definition file.
 * writePage does not call checkPage itself.
 */
#include "PageWriter.h"

#include "CaptionText.h"
#include "ElementPainter.h"
#include "skin/theme/Theme.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSet>
#include <QTextStream>

namespace kovrant::skins {

namespace {

// Links a state to its INI key and to the suffix of its bitmap name.
struct StateFile {
    State state;
    const char* key;
    const char* suffix;
};

// This order sets the order of the keys in [SCREEN].
constexpr StateFile kStateFiles[] = {
    {State::Normal, "Normal", "_normal"}, {State::Over, "Over", "_over"},
    {State::Down, "Down", "_down"},       {State::Disable, "Disable", "_disable"},
    {State::Hide, "Hide", "_hide"},
};

// renderColourMask blackens the well of every swatch, so one swatch is enough to need the mask.
bool hasTintMask(const Page& page) {
    return page.tintMask || std::any_of(page.elements.begin(), page.elements.end(),
                                        [](const Element& e) { return e.look == Look::Swatch; });
}

// Strips only the last suffix: "kb/main.ini" gives "main" and "a.b.ini" gives "a.b".
QString baseName(const Page& page) {
    return QFileInfo(page.definition).completeBaseName();
}

// A definition "kb/main.ini" with the suffix "_over" gives "main_over.bmp", which is saved next to
// the definition.
QString imageName(const Page& page, const char* suffix) {
    return baseName(page) + QLatin1String(suffix) + QStringLiteral(".bmp");
}

QRectF windowOutline(const Page& page) {
    return QRectF(0, 0, page.size.width(), page.size.height());
}

// Creates the parent folder first and drops any alpha by converting to RGB32. Only a failed save
// is reported.
bool saveBitmap(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.convertToFormat(QImage::Format_RGB32).save(path, "BMP");
}

// The option text is appended verbatim, so it carries its own trailing comma ("ONCE,"). A check
// "Mute" at (10,20,100,16) with no option gives "Mute,10,20,100,16,32,20,78,16".
QString definitionLine(const Element& element) {
    const QRect r = element.rect;
    QString line =
        element.name + QLatin1Char(',') + element.option +
        QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    const QRect text = textRect(element);
    if (text != r && !text.isEmpty()) {
        line += QStringLiteral(",%1,%2,%3,%4")
                    .arg(text.x())
                    .arg(text.y())
                    .arg(text.width())
                    .arg(text.height());
    }
    return line;
}

} // namespace

QImage renderState(const Page& page, State state, const ElementFilter& drawn) {
    QImage image(page.size, QImage::Format_RGB32);
    // On window pages the key colour is painted first, so the corners outside the rounded surface
    // stay key-coloured.
    image.fill(page.window ? theme::kKey : theme::kWindow);
    QPainter painter(&image);
    if (page.window) {
        // The half-pixel inset puts the 1-pixel edge on pixel centres.
        paintSurface(painter, windowOutline(page).adjusted(0.5, 0.5, -0.5, -0.5), theme::kWindow,
                     theme::kPanelEdge, 1.0, theme::kWindowRadius);
    }
    for (const QRect& panel : page.panels)
        paintSurface(painter, QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), theme::kPanel,
                     theme::kPanelEdge, 1.0, 8);
    // The backdrop goes over the panels and under the elements.
    if (page.backdrop)
        page.backdrop(painter, page.size);
    for (const Element& element : page.elements) {
        // An empty filter draws every element.
        if (!drawn || drawn(element))
            paintElement(painter, element, state);
    }
    return image;
}

QImage renderColourMask(const Page& page) {
    QImage image(page.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The page's own mask comes first and the swatch wells are added on top.
    if (page.tintMask)
        page.tintMask(painter, page.size);
    for (const Element& element : page.elements) {
        if (element.look == Look::Swatch)
            painter.fillRect(textRect(element), Qt::black);
    }
    return image;
}

QImage renderWindowMask(const Page& page) {
    QImage image(page.size, QImage::Format_RGB32);
    image.fill(theme::kKey);
    QPainter painter(&image);
    // Hard edges: every pixel that is not exactly the key colour joins the window.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(windowOutline(page), theme::kWindowRadius, theme::kWindowRadius);
    return image;
}

QStringList checkPage(const Page& page, const QStringList& rows) {
    QStringList problems;
    // One pixel smaller than the page on each axis. On a page 400 wide, a rect at x 380 with width
    // 20 has its right edge at 399, past inside's 398, so it is reported.
    const QRect inside(0, 0, page.size.width() - 1, page.size.height() - 1);
    QSet<QString> names;
    for (const Element& element : page.elements) {
        const QString where = page.definition + QStringLiteral(": \"") + element.name + '"';
        // The engine cuts a rectangle that reaches the last column or row.
        if (element.look == Look::Absent) {
            // An absent element must be non-empty and start at or past the page width.
            if (element.rect.isEmpty() || element.rect.left() < page.size.width())
                problems << where + QStringLiteral(" lies on the page");
        } else if (element.rect.isEmpty() || !inside.contains(element.rect)) {
            problems << where + QStringLiteral(" lies outside the page");
        }
        // Each repeat of a name is reported once more.
        if (names.contains(element.name))
            problems << where + QStringLiteral(" is defined twice");
        names.insert(element.name);
        if (element.caption.empty())
            continue;
        // Captions with neither a row nor a sample were skipped above; an empty result here means
        // the rows give no text for the row.
        const QString text = captionText(element.caption, rows);
        if (text.isEmpty())
            problems << where + QStringLiteral(" has no English text");
        else if (!captionFits(element.caption, text, textRect(element)))
            problems << where + QStringLiteral(" cannot hold \"") + text + '"';
    }
    return problems;
}

bool writePage(const Page& page, const QDir& skinsFolder) {
    const QString definitionPath = skinsFolder.filePath(page.definition);
    const QDir folder = QFileInfo(definitionPath).absoluteDir();
    QDir().mkpath(folder.path());

    QString ini;
    QTextStream out(&ini);
    out << "[SCREEN]\r\n";
    // Each bitmap is saved before its key is written; the first failure returns at once.
    for (const StateFile& file : kStateFiles) {
        const QString name = imageName(page, file.suffix);
        if (!saveBitmap(renderState(page, file.state), folder.filePath(name)))
            return false;
        out << file.key << '=' << name << "\r\n";
    }
    if (hasTintMask(page)) {
        const QString name = imageName(page, "_colormask");
        if (!saveBitmap(renderColourMask(page), folder.filePath(name)))
            return false;
        out << "ColorMask=" << name << "\r\n";
    }
    if (page.window) {
        const QString name = imageName(page, "_mask");
        if (!saveBitmap(renderWindowMask(page), folder.filePath(name)))
            return false;
        out << "Mask=" << name << "\r\n";
    }
    out << "OffsetX=0\r\nOffsetY=0\r\n\r\n[BUTTONPOS]\r\n";
    // Buttons are numbered from 1 in element order, so the order of page.elements fixes the
    // engine's button numbers.
    int number = 0;
    for (const Element& element : page.elements)
        out << "Button" << ++number << '=' << definitionLine(element) << "\r\n";
    out.flush();

    // Picture paths are relative to the skins folder, not to the definition's folder.
    for (const Picture& picture : page.pictures) {
        QImage image(picture.size, QImage::Format_RGB32);
        image.fill(theme::kWindow);
        QPainter painter(&image);
        picture.draw(painter, picture.size);
        // Painting is ended before the image is saved.
        painter.end();
        if (!saveBitmap(image, skinsFolder.filePath(picture.file)))
            return false;
    }

    QFile file(definitionPath);
    // A short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(ini.toUtf8()) == ini.toUtf8().size();
}

} // namespace kovrant::skins
