#include "Pages.h"

namespace kovrant::skins {

std::vector<Page> allPages() {
    return {mainPage(),         messagePage(),        lightSyncPage(),
            colourChoicePage(), colourExChoicePage(), profileManagerPage()};
}

} // namespace kovrant::skins
