#include "Pages.h"

namespace kovrant::skins {

std::vector<Page> allPages() {
    std::vector<Page> pages{mainPage(),           emptyStatePage(),     lightSyncPage(),
                            messagePage(),        questionPage(),       colourChoicePage(),
                            colourExChoicePage(), profileManagerPage(), rv62OptionPage()};
    for (std::vector<Page> (*model)() : {rv31Pages, rv62Pages}) {
        for (Page& page : model())
            pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace kovrant::skins
