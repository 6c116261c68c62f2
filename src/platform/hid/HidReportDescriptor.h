#pragma once

#include "HidCaps.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kovrant::platform {

// The result of reading a HID report descriptor: one entry per top-level collection,
// in descriptor order. A malformed descriptor yields no collections and a reason.
// Shapes the kernel accepts though a well-made descriptor avoids them are read as the
// kernel reads them and named in oddities, one short phrase each.
struct HidDescriptorLayout {
    std::vector<HidCaps> collections;
    std::string error;
    std::vector<std::string> oddities;

    bool ok() const { return error.empty(); }
};

// Parses items, global and local state (with push/pop), report ids and collections.
// Bounded in time and memory by the descriptor's length; never trusts a count.
HidDescriptorLayout parseReportDescriptor(std::span<const uint8_t> descriptor);

} // namespace kovrant::platform
