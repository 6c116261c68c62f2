#pragma once

#include "Rv62Layouts.h"
#include "skins/Keycap.h"

#include <string_view>

namespace kovrant::skins {

// What the key element's cap shows on a keyboard of that layout: the US legends, with the
// layout's own where its keys differ.
Legend legendOf(const Rv62Layout& layout, std::string_view element);

} // namespace kovrant::skins
