#pragma once

#include "PageSpec.h"
#include "skins/keyboard/KeyboardFamily.h"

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
// The game-mode dialog of the keyboards whose skins are in that folder.
Page keyboardOptionPage(const QString& folder);
std::vector<Page> rv31Pages();
// Per model of the family its three pages and game-mode dialog, then each layout's button
// and lighting skin.
std::vector<Page> keyboardPages(const KeyboardFamily& family);

std::vector<Page> allPages();

} // namespace kovrant::skins
