#pragma once

#include <cstdint>
#include <vector>

namespace kovrant::platform {

// What a host sees of one top-level collection, counted the way the Windows HID
// capabilities count it: each report length includes the report-id byte, even when
// the collection uses no report ids (then the id list holds id 0, alone unless the
// descriptor mixes reports without an id with numbered ones).
struct HidCaps {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t inputReportLength = 0;
    uint16_t outputReportLength = 0;
    uint16_t featureReportLength = 0;
    std::vector<uint8_t> inputReportIds;
    std::vector<uint8_t> outputReportIds;
    std::vector<uint8_t> featureReportIds;

    friend bool operator==(const HidCaps&, const HidCaps&) = default;
};

enum class HidReportType { Input, Output, Feature };

} // namespace kovrant::platform
