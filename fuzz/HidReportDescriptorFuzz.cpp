// Feeds arbitrary bytes to the report-descriptor parser. Besides the sanitizers, it checks
// what callers rely on: errors come without collections and oddities, and every report
// list is sorted, unique and matched by a length.
#include "FuzzRequire.h"
#include "platform/hid/HidReportDescriptor.h"

#include <algorithm>

namespace {

using kovrant::fuzz::require;
using kovrant::platform::HidCaps;

void checkReports(uint16_t length, const std::vector<uint8_t>& ids) {
    require(ids.empty() == (length == 0));
    require(ids.empty() || length >= 2);
    require(std::is_sorted(ids.begin(), ids.end()));
    require(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto layout = kovrant::platform::parseReportDescriptor({data, size});
    if (!layout.ok()) {
        require(layout.collections.empty() && layout.oddities.empty());
        return 0;
    }
    // Each top-level collection costs at least a collection and an end collection byte.
    require(layout.collections.size() * 2 <= size);
    for (const HidCaps& caps : layout.collections) {
        checkReports(caps.inputReportLength, caps.inputReportIds);
        checkReports(caps.outputReportLength, caps.outputReportIds);
        checkReports(caps.featureReportLength, caps.featureReportIds);
    }
    return 0;
}
