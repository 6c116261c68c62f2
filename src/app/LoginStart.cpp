#include "LoginStart.h"

#include "platform/storage/DataFolders.h"
#include "platform/storage/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kovrant {

namespace {

// An entry file is a few hundred bytes; anything larger is not the template.
constexpr qint64 kTemplateLimit = 64 * 1024;

// One argument of an Exec line: quoted when it holds a reserved character, with the
// quoting rule's escapes and then the string rule's doubled backslashes; '%' is doubled
// so that it is never read as a field code.
QString execArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    QString quoted;
    for (const QChar c : argument) {
        quote |= reserved.contains(c);
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    if (!quote)
        return QString(argument).replace(QLatin1Char('%'), QStringLiteral("%%"));
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString LoginStart::entryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/org.kovrant.Kovrant.desktop");
}

bool LoginStart::isOn() {
    return QFileInfo::exists(entryPath());
}

QByteArray LoginStart::entryText(const QByteArray& templateText, const QString& program) {
    QList<QByteArray> lines = templateText.split('\n');
    for (QByteArray& line : lines) {
        if (line.startsWith("Exec=")) {
            line = "Exec=" + execArgument(program).toUtf8() + " Hide";
            return lines.join('\n');
        }
    }
    return {};
}

bool LoginStart::turnOn(const QString& program) {
    const auto templateText = storage::readAtMost(
        DataFolders::dataFolder() + QStringLiteral("kovrant-autostart.desktop"), kTemplateLimit);
    if (!templateText)
        return false;
    const QByteArray entry = entryText(*templateText, program);
    return !entry.isEmpty() && storage::writeWhole(entryPath(), entry);
}

bool LoginStart::turnOff() {
    QFile::remove(entryPath());
    return !isOn();
}

} // namespace kovrant
