/*
 * Walks the rows and gives each named page element the active language's text for its row, in
 * white at the row's size, bold only when asked.
 */
#include "CaptionRows.h"

#include "app/language/LanguageManager.h"
#include "skin/ColorRef.h"
#include "skin/TSkin.h"

namespace kovrant {

void applyCaptionRows(TSkin& page, const LanguageManager& language,
                      std::span<const CaptionRow> rows) {
    constexpr uint32_t White = colorRef(255, 255, 255);
    for (const CaptionRow& c : rows)
        page.SetCaptionStyle(QLatin1String(c.name), language.Text(c.row), 0,
                             TextStyle{c.size, c.bold ? int(TextStyle::Bold) : 0, White});
}

} // namespace kovrant
