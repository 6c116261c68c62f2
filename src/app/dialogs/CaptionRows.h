#pragma once

#include <span>

namespace kovrant {

class LanguageManager;
class TSkin;

// A page element whose caption is a language row, centred in white at a size and weight.
struct CaptionRow {
    const char* name;
    int row;
    int size;
    bool bold;
};

// Gives every listed element its caption in the active language.
void applyCaptionRows(TSkin& page, const LanguageManager& language,
                      std::span<const CaptionRow> rows);

} // namespace kovrant
