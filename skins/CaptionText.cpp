/*
 * Reads the English string table and derives, for each caption, its shown text, the font the
 * program draws it in and whether that text fits its text rectangle; captionFits builds its
 * metrics from captionFont.
 */
#include "CaptionText.h"

#include <QFile>
#include <QFontMetrics>

namespace kovrant::skins {

namespace {
constexpr int kMargin = 4;
}

QStringList readLanguageRows(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& text : rows) {
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
    }
    return rows;
}

QString captionText(const Caption& caption, const QStringList& rows) {
    // A negative row means the caption takes its sample; a row past the end of the table yields an
    // empty string, to which the suffix is still added.
    if (caption.row >= 0)
        return rows.value(caption.row) + caption.suffix;
    return caption.sample;
}

QFont captionFont(const Caption& caption) {
    QFont font(QStringLiteral("Noto Sans"));
    // Rounds points at 96 dpi up to whole pixels: 9 pt gives (864 + 71) / 72 = 12 px, 10 pt gives
    // 1031 / 72 = 14 px.
    font.setPixelSize((caption.pointSize * 96 + 71) / 72);
    font.setBold(caption.bold);
    return font;
}

bool captionFits(const Caption& caption, const QString& text, QRect textRect) {
    const QFontMetrics metrics(captionFont(caption));
    const int width = textRect.width() - 2 * kMargin;
    if (caption.wrap) {
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
        return needed.width() <= width && needed.height() <= textRect.height();
    }
    return metrics.horizontalAdvance(text) <= width && metrics.height() <= textRect.height();
}

} // namespace kovrant::skins
