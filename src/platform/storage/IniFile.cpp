/*
 * Reads and writes one INI file by loading it whole through readAtMost on every call, splitting it
 * into lines and scanning for "[section]" headers and "key = value" lines whose names compare
 * without regard to case. Reads decode each line as UTF-8. Writes keep every other line as its raw
 * bytes, replace or add one entry, and hand the joined lines to writeWhole. A read or write
 * failure in writeString leaves a sentence for the user in problem_.
 */
#include "IniFile.h"

#include "WholeFile.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace kovrant::storage {

namespace {

// Larger files are never read, and writeString then refuses to change them.
constexpr qint64 MaxIniBytes = 1 << 20;

// The section name of a "[name]" line, or nullopt.
std::optional<QString> sectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    // Text after the first ']' is ignored, so "[ Main ] ; x" gives "Main"; "[]" gives an empty
    // name.
    return trimmed.mid(1, close - 1).trimmed();
}

bool isComment(const QString& line) {
    const QString trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'));
}

// Splits "key = value" into its trimmed parts; nullopt for lines without '='.
std::optional<std::pair<QString, QString>> keyValue(const QString& line) {
    if (isComment(line))
        return std::nullopt;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    QString value = line.mid(eq + 1).trimmed();
    // Only one pair of surrounding quotes is removed: value "a b" in quotes gives a b, while a
    // lone '"' stays as it is.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    // The split is at the first '=', so "k=a=b" gives key "k" and value "a=b".
    return std::make_pair(line.left(eq).trimmed(), value);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path)) {}

std::optional<QByteArrayList> IniFile::readLines() const {
    const auto bytes = readAtMost(path_, MaxIniBytes);
    if (!bytes)
        return std::nullopt;
    // Removing every '\r' turns CRLF ends into plain ends. split always yields at least one
    // element, so back() is valid; the empty element after a final '\n' is dropped, and an empty
    // file gives no lines.
    QByteArrayList lines = QByteArray(*bytes).replace('\r', QByteArray()).split('\n');
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> IniFile::readString(const QString& section, const QString& key) const {
    bool inSection = false;
    // A missing or unreadable file reads as empty. Every header of a matching name turns scanning
    // on again, so a key in a later section of the same name is also found.
    for (const QByteArray& bytes : readLines().value_or(QByteArrayList())) {
        const QString line = QString::fromUtf8(bytes);
        if (const auto name = sectionName(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = keyValue(line); kv && sameName(kv->first, key))
            return kv->second;
    }
    return std::nullopt;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& fallback) const {
    return readString(section, key).value_or(fallback);
}

int IniFile::readInt(const QString& section, const QString& key, int fallback) const {
    const auto text = readString(section, key);
    if (!text)
        return fallback;
    qsizetype i = 0;
    bool negative = false;
    if (i < text->size() && (text->at(i) == QLatin1Char('-') || text->at(i) == QLatin1Char('+')))
        negative = text->at(i++) == QLatin1Char('-');
    qint64 value = 0;
    // The loop stops once value passes INT_MAX, so qint64 cannot overflow. "42abc" gives 42, "abc"
    // gives 0, and "99999999999" is clamped to 2147483647 ("-99999999999" to -2147483647).
    for (; i < text->size() && text->at(i).isDigit() && value <= INT_MAX; ++i)
        value = value * 10 + text->at(i).digitValue();
    value = std::min<qint64>(value, INT_MAX);
    return int(negative ? -value : value);
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // A file that is there but cannot be read is left alone: written with the one key, it
    // would lose every other line.
    problem_.clear();
    std::optional<QByteArrayList> read = readLines();
    if (const QFileInfo info(path_); !read && info.exists()) {
        // readLines also fails for a file over the limit, so the size tells the two messages
        // apart.
        problem_ = info.size() > MaxIniBytes
                       ? QStringLiteral("it is larger than 1 MiB and was not read whole; it "
                                        "is left as it is")
                       : QStringLiteral("it could not be read; it is left as it is");
        return false;
    }
    QByteArrayList lines = read.value_or(QByteArrayList());
    // The replacement has no spaces around '=', and whatever the old line held (spacing, quotes)
    // is lost.
    const QByteArray entry = (key + QLatin1Char('=') + value).toUtf8();
    const auto writeLines = [&] {
        if (writeWhole(path_, lines.join('\n').append('\n')))
            return true;
        problem_ = QStringLiteral("it could not be written");
        return false;
    };
    qsizetype sectionStart = -1;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (const auto name = sectionName(line)) {
            // Only the first section of the given name is changed.
            if (sectionStart >= 0)
                break; // end of our section
            if (sameName(*name, section)) {
                sectionStart = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (const auto kv = keyValue(line); kv && sameName(kv->first, key)) {
            lines[i] = entry;
            return writeLines();
        }
        // Blank and comment lines at a section's end stay after the new key: "[A]","x=1","","[B]"
        // with y added gives "[A]","x=1","y=…","","[B]".
        if (!isComment(line))
            insertAt = i + 1; // new keys go after the section's last entry
    }
    if (sectionStart < 0)
        lines << (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8() << entry;
    else
        lines.insert(insertAt, entry);
    return writeLines();
}

bool IniFile::writeInt(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

} // namespace kovrant::storage
