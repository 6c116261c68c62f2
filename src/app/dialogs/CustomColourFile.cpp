#include "CustomColourFile.h"

#include "platform/storage/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kovrant {

namespace {

constexpr std::array<uint32_t, CustomColourFile::SlotCount> kDefaults = {
    0x0000FF, 0x007FFF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF, 0xFFFFFF,
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000};

// A line this long is no colour line; reading stops there rather than taking in a
// damaged file whole.
constexpr qint64 kMaxLine = 256;

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

const char* const CustomColourFile::FileName = "customDefineColor.txt";

QString CustomColourFile::DefaultPath() {
    return DataFolders::configFile(QString::fromLatin1(FileName));
}

uint32_t CustomColourFile::DefaultColour(int slot) {
    return slot >= 0 && slot < SlotCount ? kDefaults[size_t(slot)] : 0;
}

void CustomColourFile::Reset() {
    colours_ = kDefaults;
}

uint32_t CustomColourFile::Colour(int slot) const {
    return slot >= 0 && slot < SlotCount ? colours_[size_t(slot)] : Empty;
}

void CustomColourFile::Store(int slot, uint32_t colour) {
    if (slot >= 0 && slot < SlotCount)
        colours_[size_t(slot)] = colour;
}

QString CustomColourFile::Line(int slot) const {
    return QStringLiteral("Color%1=%2")
        .arg(QChar('A' + slot))
        .arg(QString::number(Colour(slot), 16).toUpper().rightJustified(6, '0'));
}

// The key is everything up to '=' and must be exactly the slot's; the value is read as
// hexadecimal the way the program always read it: blanks before it, an optional "0x",
// the digits, anything after them ignored. A value that does not fit 32 bits, or that
// is neither a 24-bit colour nor the empty mark, is damage.
bool CustomColourFile::ParseLine(const QByteArray& line, int slot, uint32_t* colour) {
    if (slot < 0 || slot >= SlotCount)
        return false;
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return false;
    const QByteArray key = "Color" + QByteArray(1, char('A' + slot));
    if (line.left(equals) != key)
        return false;
    qsizetype at = equals + 1;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (at + 1 < line.size() && line[at] == '0' && (line[at + 1] == 'x' || line[at + 1] == 'X') &&
        at + 2 < line.size() && hexDigit(line[at + 2]) >= 0)
        at += 2;
    uint64_t value = 0;
    int digits = 0;
    for (; at < line.size() && hexDigit(line[at]) >= 0; ++at) {
        value = value << 4 | uint64_t(hexDigit(line[at]));
        if (value > 0xFFFFFFFFu)
            return false;
        ++digits;
    }
    if (digits == 0 || (value > 0xFFFFFF && value != Empty))
        return false;
    *colour = uint32_t(value);
    return true;
}

bool CustomColourFile::Load(const QString& path) {
    Reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool intact = true;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (file.atEnd()) {
            intact = false;
            break;
        }
        QByteArray line = file.readLine(kMaxLine);
        if (line.size() >= kMaxLine - 1 && !line.endsWith('\n')) {
            // Too long for a colour: pass over the rest so the next line keeps its slot.
            while (!file.atEnd() && !file.readLine(kMaxLine).endsWith('\n')) {
            }
            intact = false;
            continue;
        }
        // An editor may have saved the file with a byte-order mark or CR LF endings.
        if (slot == 0 && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        uint32_t colour = 0;
        if (ParseLine(line, slot, &colour))
            colours_[size_t(slot)] = colour;
        else
            intact = false;
    }
    return intact;
}

bool CustomColourFile::Save(const QString& path) const {
    // The configuration folder is the user's own when this file is the first in it.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        const QFileInfo created(folder);
        if (!QDir().mkpath(created.absolutePath()) ||
            !QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    for (int slot = 0; slot < SlotCount; ++slot)
        text += Line(slot).toLatin1() + '\n';
    if (file.write(text) != text.size())
        return false;
    return file.commit();
}

} // namespace kovrant
