/*
 * Gathers every generated page in a fixed order: the shared pages, then the rv31 pages, then the
 * keyboard pages of the rv62 family and then the rv84 family.
 */
#include "Pages.h"

namespace kovrant::skins {

std::vector<Page> allPages() {
    std::vector<Page> pages{mainPage(),           emptyStatePage(),    lightSyncPage(),
                            messagePage(),        questionPage(),      colourChoicePage(),
                            colourExChoicePage(), profileManagerPage()};
    append(pages, rv31Pages());
    for (const KeyboardFamily* family : {&rv62Family(), &rv84Family()})
        append(pages, keyboardPages(*family));
    return pages;
}

} // namespace kovrant::skins
