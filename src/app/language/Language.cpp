/*
 * Maps a language index to its table code and to whether the language menu offers it.
 */
#include "Language.h"

namespace kovrant {

QString languageCode(int index) {
    return QLatin1String(kLanguages[isLanguageIndex(index) ? index : English].code);
}

bool isOffered(int index) {
    return isLanguageIndex(index) && kLanguages[index].menuPosition > 0;
}

} // namespace kovrant
