#pragma once

#include <cstdlib>

namespace kovrant::fuzz {

// Stops the run, so libFuzzer keeps the input, when a property the callers rely on fails.
inline void require(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace kovrant::fuzz
