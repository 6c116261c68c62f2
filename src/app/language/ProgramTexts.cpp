/*
 * Loads each language's "name=text" file into a table indexed by ProgramText, and text() falls
 * back to English for any text a language lacks.
 */
#include "ProgramTexts.h"

#include <QFile>

#include <algorithm>

namespace kovrant {

namespace {

int indexOfName(QStringView name) {
    const auto found = std::find_if(
        kProgramTextNames.begin(), kProgramTextNames.end(), [&name](std::string_view known) {
            // The match is exact and case-sensitive against the known names.
            return name == QLatin1String(known.data(), qsizetype(known.size()));
        });
    return found == kProgramTextNames.end() ? -1 : int(found - kProgramTextNames.begin());
}

} // namespace

ProgramTexts::ProgramTexts() {
    for (int language = 0; language < kLanguageCount; ++language) {
        QFile file(QStringLiteral(":/lang/program/%1.txt")
                       .arg(QLatin1String(kLanguages[size_t(language)].code)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            // Blank lines and lines starting with '#' are skipped.
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // equals > 0 requires a non-empty name. A line without '=' or starting with it goes to
            // unknown_, and the text keeps everything after the first '='.
            const int index = equals > 0 ? indexOfName(QStringView(line).left(equals)) : -1;
            if (index < 0)
                unknown_[size_t(language)] << line;
            else
                tables_[size_t(language)][size_t(index)] = line.mid(equals + 1);
        }
    }
}

bool ProgramTexts::has(int language, ProgramText id) const {
    return language >= 0 && language < kLanguageCount &&
           !tables_[size_t(language)][size_t(id)].isEmpty();
}

QString ProgramTexts::text(int language, ProgramText id) const {
    // An empty text counts as missing, so it falls back to English.
    if (has(language, id))
        return tables_[size_t(language)][size_t(id)];
    return tables_[English][size_t(id)];
}

} // namespace kovrant
