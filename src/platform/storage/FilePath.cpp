/*
 * Converts file names between raw bytes and QString without losing bytes that are not UTF-8.
 * decodePath keeps each valid UTF-8 run as it is and maps every other byte b to the unit 0xDC00 +
 * b. Since such bytes are always 0x80 or above, they land in U+DC80..U+DCFF, which valid UTF-8
 * never decodes to. encodePath turns those units back into single bytes and encodes everything
 * else as UTF-8, so encoding a decoded name gives back its original bytes.
 */
#include "FilePath.h"

#include "WholeFile.h"

namespace kovrant::storage {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at the start of bytes, or 0 (overlong forms,
// surrogates and code points above U+10FFFF are not valid).
int validSequence(const unsigned char* bytes, qsizetype left) {
    const unsigned char lead = bytes[0];
    int length = 0;
    char32_t min = 0;
    char32_t code = 0;
    // An ASCII byte is a valid sequence by itself, which is why only bytes 0x80 and above are ever
    // escaped.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    // C0 80 decodes to 0, below its minimum of 0x80, so the overlong form is rejected; ED A0 80
    // decodes to 0xD800, a surrogate, and is rejected too.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool isEscapedByte(QChar unit) {
    return unit.unicode() >= EscapeBase + 0x80 && unit.unicode() <= EscapeBase + 0xFF;
}

} // namespace

QString decodePath(const QByteArray& bytes) {
    QString path;
    path.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype run = at;
        while (run < bytes.size()) {
            const int length = validSequence(data + run, bytes.size() - run);
            if (length == 0)
                break;
            run += length;
        }
        path += QString::fromUtf8(bytes.constData() + at, run - at);
        // The byte that stopped the run is escaped by itself: "a\xFFb" becomes "a", U+DCFF, "b".
        if (run < bytes.size())
            path += QChar(char16_t(EscapeBase + data[run++]));
        at = run;
    }
    return path;
}

QByteArray encodePath(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype at = 0;
    while (at < path.size()) {
        qsizetype run = at;
        while (run < path.size() && !isEscapedByte(path[run]))
            ++run;
        bytes += QStringView(path).mid(at, run - at).toUtf8();
        if (run < path.size())
            bytes += char(path[run++].unicode() - EscapeBase);
        at = run;
    }
    return bytes;
}

QString unreadableFileReason(const QString& path) {
    QString problem;
    // The result is empty only when the path is a regular file.
    switch (checkRegularFile(path, &problem)) {
    case FileState::Missing:
        return QStringLiteral("no such file");
    case FileState::Unreadable:
        return problem;
    case FileState::Regular:
        break;
    }
    return QString();
}

} // namespace kovrant::storage
