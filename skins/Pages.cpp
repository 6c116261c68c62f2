#include "Pages.h"

namespace kovrant::skins {

std::vector<Page> allPages() {
    std::vector<Page> pages{mainPage(),           emptyStatePage(),     lightSyncPage(),
                            messagePage(),        questionPage(),       colourChoicePage(),
                            colourExChoicePage(), profileManagerPage(), rv62OptionPage()};
    for (Page& page : rv31Pages())
        pages.push_back(std::move(page));
    return pages;
}

} // namespace kovrant::skins
