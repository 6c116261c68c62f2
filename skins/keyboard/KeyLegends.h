#pragma once

#include "KeyboardFamily.h"
#include "skins/Keycap.h"

#include <string_view>

namespace kovrant::skins {

// What the key element's cap shows on a keyboard with that set of legends: the US legends,
// with the set's own where its keys differ.
Legend legendOf(LegendSet set, std::string_view element);

} // namespace kovrant::skins
