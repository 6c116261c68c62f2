#pragma once

#include <string>
#include <string_view>

namespace kovrant::macro {

// base cut so that base + "#n" fits the 15 code units of a name, then "#n".
std::u16string suffixedName(std::u16string_view base, int n);

// "New-%05d": the names given to unnamed macros.
std::u16string newMacroName(int n);

// "[%05d]": the names given to macros found only in a device.
std::u16string deviceMacroName(int n);

} // namespace kovrant::macro
