#include "CaptionFaults.h"

#include "skin/TSkinButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>

namespace kovrant::skins {

namespace {

// Antialiasing leaves faint pixels past a glyph's outline; from this opacity on, a pixel is
// part of the letter.
constexpr int kInkAlpha = 96;

QString cutShort(const TSkinButton& button, const QFontMetrics& metrics) {
    const QString& text = button.caption();
    if (button.wordWrap()) {
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, button.captionRoom(), 0x7FFF), Qt::TextWordWrap, text);
        return QStringLiteral("wraps to %1 px high in a text rectangle %2 px high")
            .arg(needed.height())
            .arg(button.textRect().height());
    }
    return QStringLiteral("elided: needs %1 px, has %2 px")
        .arg(metrics.horizontalAdvance(text))
        .arg(button.captionRoom());
}

// Draws the caption as the engine does, but unclipped (the engine clips it to the text
// rectangle) into a margin around that rectangle, and measures how far its ink reaches above and
// below that rectangle. The painter, not font metrics, decides: glyphs from fallback fonts change
// the line height.
QString inkOutside(const TSkinButton& button) {
    const int height = button.textRect().height();
    const int room = std::max(1, button.captionRoom());
    const int margin = height;
    QImage canvas(room + 2 * margin, height + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(button.captionFont());
    painter.setPen(Qt::black);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip |
                      (button.wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
    painter.drawText(QRect(margin, margin, room, height), flags, button.caption());
    painter.end();

    int above = 0;
    int below = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        bool inked = false;
        for (int x = 0; x < canvas.width() && !inked; ++x)
            inked = qAlpha(line[x]) >= kInkAlpha;
        if (!inked)
            continue;
        if (y < margin)
            above = std::max(above, margin - y);
        else if (y >= margin + height)
            below = std::max(below, y - margin - height + 1);
    }
    if (above == 0 && below == 0)
        return {};
    return QStringLiteral("glyphs cut off: %1 px above and %2 px below the text rectangle")
        .arg(above)
        .arg(below);
}

// Latin letters, digits and punctuation may come from a fallback font: the fonts of other
// scripts (Thai) leave them out. A letter of the language's own script from a fallback
// font would show in the wrong style, or in another region's forms of the same characters.
bool mayFallBack(char32_t c) {
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Common || script == QChar::Script_Inherited ||
           script == QChar::Script_Latin;
}

QString character(char32_t c) {
    return QStringLiteral("U+%1 \"%2\"")
        .arg(uint(c), 4, 16, QLatin1Char('0'))
        .arg(QString::fromUcs4(&c, 1));
}

QStringList missingGlyphs(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    const QRawFont own = QRawFont::fromFont(font);
    QStringList faults;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control)
            continue;
        if (!metrics.inFontUcs4(c))
            faults << QStringLiteral("no installed font draws %1").arg(character(c));
        else if (!own.supportsCharacter(c) && !mayFallBack(c))
            faults << QStringLiteral("%1 is not in %2 and comes from a fallback font")
                          .arg(character(c), own.familyName());
    }
    return faults;
}

} // namespace

QStringList captionFaults(const TSkinButton& button) {
    QStringList faults;
    if (button.caption().isEmpty())
        return faults;
    const QFont font = button.captionFont();
    if (!button.captionFits())
        faults << cutShort(button, QFontMetrics(font));
    if (const QString ink = inkOutside(button); !ink.isEmpty())
        faults << ink;
    faults << missingGlyphs(button.caption(), font);
    return faults;
}

} // namespace kovrant::skins
