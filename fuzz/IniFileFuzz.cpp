// Reads arbitrary bytes as an INI file, then writes one key into it. Besides the
// sanitizers, it checks the promises the stored files rely on: the key reads back as
// written, and every other line keeps its bytes (line ends aside).
#include "FuzzFolder.h"
#include "FuzzRequire.h"
#include "platform/storage/IniFile.h"

#include <QByteArrayList>
#include <QFile>

#include <algorithm>

namespace {

using kovrant::fuzz::require;
using kovrant::storage::IniFile;

QByteArrayList linesOf(const QString& path) {
    QFile file(path);
    require(file.open(QIODevice::ReadOnly));
    QByteArrayList lines = file.readAll().replace('\r', QByteArray()).split('\n');
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Every line of before is in after, but for one (the key's old line).
bool keepsOtherLines(QByteArrayList before, QByteArrayList after) {
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    QByteArrayList lost;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(lost));
    return lost.size() <= 1;
}

void writeAndReadBack(std::span<const uint8_t> input, const QString& section, const QString& key,
                      int value) {
    IniFile ini(kovrant::fuzz::FuzzFolder::instance().write(QStringLiteral("file.ini"), input));
    const QByteArrayList before = linesOf(ini.path());
    require(ini.writeInt(section, key, value));
    require(ini.readInt(section, key, value + 1) == value);
    require(keepsOtherLines(before, linesOf(ini.path())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    const IniFile ini(
        kovrant::fuzz::FuzzFolder::instance().write(QStringLiteral("file.ini"), input));
    (void)ini.readString(QStringLiteral("SCREEN"), QStringLiteral("Normal"));
    (void)ini.readInt(QStringLiteral("SCREEN"), QStringLiteral("OffsetX"), 0);
    writeAndReadBack(input, QStringLiteral("Setting"), QStringLiteral("ActiveProfile"), 3);
    writeAndReadBack(input, QStringLiteral("screen"), QStringLiteral("offsetx"), -12);
    return 0;
}
