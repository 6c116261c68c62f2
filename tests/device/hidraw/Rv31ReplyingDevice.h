#pragma once

#include "tests/device/PlainRv31.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kovrant::test {

// The RV31 object taking its command answers as the mouse sends them (input report 4
// with 63 data bytes), and keeping the id of every report offered to it.
class Rv31ReplyingDevice : public PlainRv31 {
public:
    static constexpr size_t ReplyDataBytes = 63;

    using PlainRv31::PlainRv31;

    bool HandleInputReport(uint8_t reportId, std::span<const uint8_t> data) override {
        offered.push_back(reportId);
        return reportId == OutputReportId() && data.size() == ReplyDataBytes;
    }

    std::vector<uint8_t> offered;
};

} // namespace kovrant::test
