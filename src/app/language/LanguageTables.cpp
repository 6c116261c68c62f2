#include "LanguageTables.h"

#include <QFile>

namespace kovrant {

namespace {

QStringList loadTable(const char* code) {
    QFile file(QStringLiteral(":/lang/%1.txt").arg(QLatin1String(code)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The last row ends with a newline like every other, which leaves one empty piece.
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace

LanguageTables::LanguageTables() {
    for (int i = 0; i < kLanguageCount; ++i)
        tables_[i] = loadTable(kLanguages[i].code);
}

} // namespace kovrant
