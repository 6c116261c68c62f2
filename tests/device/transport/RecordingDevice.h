#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kovrant::test {

struct OfferedReport {
    uint8_t reportId;
    std::vector<uint8_t> data;
};

// A supplied device class whose protocol takes every input report it is offered, so the
// transport's own decisions are what a test sees.
template <typename Model>
class RecordingDevice : public Model {
public:
    using Model::Model;

    bool HandleInputReport(uint8_t reportId, std::span<const uint8_t> data) override {
        offered.push_back({reportId, {data.begin(), data.end()}});
        return true;
    }

    std::vector<OfferedReport> offered;
};

} // namespace kovrant::test
