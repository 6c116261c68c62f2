#pragma once

#include "Language.h"

#include <QString>

#include <array>

namespace kovrant {

class LanguageTables;

// Which font a language's texts are shown in.
struct LanguageFont {
    // Windows' DEFAULT_CHARSET. The byte travels with the font data as the tables define
    // it; fonts here are chosen by the script they cover, so nothing reads it.
    static constexpr quint8 kDefaultCharSet = 1;

    // Row 3 (preferred font) or 4 (alternative) of the table, 0 for neither, which
    // stands for "Arial Unicode MS".
    int row = 0;
    quint8 charSet = kDefaultCharSet;
    // The installed family standing for that font: the named font itself when it is
    // installed, else a family covering the language's script. Empty when nothing
    // usable is installed, and the current font then stays.
    QString family;
};

using LanguageFonts = std::array<LanguageFont, kLanguageCount>;

// The font data of the offered languages, chosen among the installed fonts as the
// language menu is built. Needs a QGuiApplication.
LanguageFonts chooseLanguageFonts(const LanguageTables& tables);

} // namespace kovrant
