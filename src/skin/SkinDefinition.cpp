#include "SkinDefinition.h"

#include "platform/storage/IniFile.h"
#include "platform/storage/WholeFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kovrant {

namespace {

constexpr qint64 MaxDefinitionBytes = 1 << 20;

// The values of a section's "key=value" lines in file order. The keys only name the
// lines, so repeated keys each count, which an ordinary key lookup would hide.
std::optional<QStringList> sectionValues(const QString& path, QLatin1String section) {
    const auto bytes = storage::readAtMost(path, MaxDefinitionBytes);
    if (!bytes)
        return std::nullopt;
    QStringList values;
    bool inSection = false;
    for (QString line : QString::fromUtf8(*bytes).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            inSection = close > 0 &&
                        line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (inSection && eq >= 0 && !line.startsWith(u';'))
            values.append(line.mid(eq + 1).trimmed());
    }
    return values;
}

// Picture names come from a data file: one that is absolute or climbs out of the
// definition's folder ("../../x") would show any picture the user may read, so it is
// refused and the picture counts as missing.
bool staysInFolder(const QString& name) {
    const QString cleaned = QDir::cleanPath(QString(name).replace(u'\\', u'/'));
    return !QDir::isAbsolutePath(cleaned) && cleaned != QLatin1String("..") &&
           !cleaned.startsWith(QLatin1String("../"));
}

} // namespace

QString skinPath(const QString& folder, const QString& name) {
    QString joined = folder;
    if (!joined.isEmpty() && !joined.endsWith(u'/'))
        joined += u'/';
    return joined + QString(name).replace(u'\\', u'/');
}

std::optional<SkinDefinition> SkinDefinition::read(const QString& path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const auto lines = sectionValues(path, QLatin1String("BUTTONPOS"));
    if (!lines)
        return std::nullopt;
    const storage::IniFile ini(path);
    const QString folder = QFileInfo(path).path();
    const QLatin1String screen("SCREEN");
    const auto image = [&](const char* key) {
        const QString name = ini.readString(screen, QLatin1String(key), QString());
        return name.isEmpty() || !staysInFolder(name) ? QString() : skinPath(folder, name);
    };
    SkinDefinition def;
    def.normal = image("Normal");
    def.over = image("Over");
    def.down = image("Down");
    def.disable = image("Disable");
    def.hide = image("Hide");
    def.colorMask = image("ColorMask");
    def.mask = image("Mask");
    const auto offset = [&](const char* key) {
        return std::clamp(ini.readInt(screen, QLatin1String(key), 0), -ButtonPosLine::NumberLimit,
                          ButtonPosLine::NumberLimit);
    };
    def.offsetX = offset("OffsetX");
    def.offsetY = offset("OffsetY");
    for (const QString& value : *lines)
        if (auto line = ButtonPosLine::parse(value))
            def.buttons.push_back(std::move(*line));
    return def;
}

} // namespace kovrant
