/*
 * Reads a generated skin definition the way the engine does, so tests can check what the engine
 * will actually receive. load walks the file line by line, tracking the current bracketed section.
 * Key=value pairs under "screen" go into a map with lower-case keys. Values under "buttonpos" are
 * parsed by parseLine into SkinLine records, kept in file order, and values that don't match are
 * dropped. image resolves a screen entry against the definition's own folder, and find returns the
 * first button line with an exact name.
 */
#include "SkinFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// name,option-text x,y,w,h[,a,b,c,d]: the option text runs up to the first digit.
std::optional<SkinLine> parseLine(const QString& value) {
    // Example: "Play,Btn 10,20,30,40" gives name "Play", option "Btn " and a 30x40 rectangle at
    // (10,20); any value without four trailing integers fails to match.
    static const QRegularExpression pattern(QStringLiteral(
        "^([^,]+),([^0-9]*)(\\d+),(\\d+),(\\d+),(\\d+)(?:,(\\d+),(\\d+),(\\d+),(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(value.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    SkinLine line;
    line.name = match.captured(1);
    line.option = match.captured(2);
    line.rect = QRect(match.captured(3).toInt(), match.captured(4).toInt(),
                      match.captured(5).toInt(), match.captured(6).toInt());
    // With no second group of four numbers the text rectangle is the button rectangle, so callers
    // can always read textRect.
    line.textRect = match.captured(7).isEmpty()
                        ? line.rect
                        : QRect(match.captured(7).toInt(), match.captured(8).toInt(),
                                match.captured(9).toInt(), match.captured(10).toInt());
    return line;
}

} // namespace

std::optional<SkinFile> SkinFile::load(const QString& skinsFolder, const QString& definition) {
    QFile file(skinsFolder + QLatin1Char('/') + definition);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    SkinFile skin;
    // Image names are resolved against the directory the definition sits in, which may be a
    // subfolder such as "RV31".
    skin.folder_ = QFileInfo(file.fileName()).absolutePath();
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString text = raw.trimmed();
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
            // Section names are lower-cased so "[SCREEN]" and "[Screen]" land in the same branch.
            section = text.mid(1, text.size() - 2).toLower();
            continue;
        }
        // Lines without '=' are skipped; the value is everything after the first '=', so it may
        // itself contain '='.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString value = text.mid(equals + 1);
        if (section == QLatin1String("screen")) {
            // A repeated key replaces the earlier value; pairs outside "screen" and "buttonpos"
            // are ignored.
            skin.screen_.insert(text.left(equals).trimmed().toLower(), value.trimmed());
        } else if (section == QLatin1String("buttonpos")) {
            if (const std::optional<SkinLine> line = parseLine(value))
                skin.lines_.push_back(*line);
        }
    }
    return skin;
}

QImage SkinFile::image(const QString& key) const {
    // A key absent from "screen" yields a null image rather than a load attempt.
    const QString name = screen_.value(key.toLower());
    if (name.isEmpty())
        return {};
    return QImage(folder_ + QLatin1Char('/') + name).convertToFormat(QImage::Format_RGB32);
}

// Names compare case-sensitively, unlike screen keys; the pointer stays valid only while this
// SkinFile lives.
const SkinLine* SkinFile::find(const QString& name) const {
    for (const SkinLine& line : lines_) {
        if (line.name == name)
            return &line;
    }
    return nullptr;
}
