#include "Pages.h"

namespace kovrant::skins {

std::vector<Page> allPages() {
    return {mainPage()};
}

} // namespace kovrant::skins
