#pragma once

#include "Language.h"

#include <QString>
#include <QStringView>

namespace kovrant {

// A Windows language id as the language choice reads it: the primary language (its low
// ten bits) and the sub-language (the bits above), which for most languages names a
// country or region.
struct LanguageId {
    int primary = 0;
    int sub = 0;
};

// The locale the user's messages follow: LC_ALL, then LC_MESSAGES, then LANG, the first
// that is set and not empty.
QString systemLocaleName();

// The language id of a POSIX locale name such as "en_GB.UTF-8" or "sr_RS@latin"; "C",
// "POSIX" and an empty name are US English, an unknown language the neutral id 0.
LanguageId languageIdOf(QStringView localeName);

// The table that follows the system language, whether or not that table is offered.
Language systemDefaultLanguage(LanguageId id);

} // namespace kovrant
