#pragma once

#include "PageSpec.h"

namespace kovrant::skins {

// Every page the generator draws, each described once in pages/.
Page mainPage();
Page lightSyncPage();
Page messagePage();
Page questionPage();
Page emptyStatePage();
Page colourChoicePage();
Page colourExChoicePage();
Page profileManagerPage();
Page rv62OptionPage();
std::vector<Page> rv31Pages();
// The three pages, then each layout's button and lighting skin.
std::vector<Page> rv62Pages();

std::vector<Page> allPages();

} // namespace kovrant::skins
