#pragma once

#include "SimDevice.h"

#include <map>

namespace kovrant::sim {

struct SimFeatureReport {
    uint8_t id = 0;
    uint16_t bytes = 0; // data bytes, without the id
};

// How a model looks on the bus: identity and the one vendor collection it carries.
struct SimModel {
    SimIdentity identity;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint8_t ioReportId = 0; // 0: the collection uses no report ids
    uint16_t inputBytes = 63;
    uint16_t outputBytes = 63;
    std::vector<SimFeatureReport> features;
};

// A vendor collection with a generic firmware: feature reports read back what was
// last written to them (zeros before), and every command written as an output report
// is answered by an input report that echoes the command code in its first data byte.
// Model emulators with their real firmware behaviour derive from it.
class VendorHidEmulator : public SimDevice {
public:
    explicit VendorHidEmulator(SimModel model);

    std::vector<uint8_t> reportDescriptor() const override;
    const SimModel& model() const { return model_; }

protected:
    int onGetFeature(std::span<uint8_t> report) override;
    int onSetFeature(std::span<const uint8_t> report) override;
    int onOutput(std::span<const uint8_t> report) override;

    // Feature storage of a report id, sized as declared; nullptr for undeclared ids.
    std::vector<uint8_t>* featureData(uint8_t id);
    // An input report of the declared size carrying payload from its first data byte.
    std::vector<uint8_t> makeInputReport(std::span<const uint8_t> payload) const;

private:
    SimModel model_;
    std::map<uint8_t, std::vector<uint8_t>> features_;
};

} // namespace kovrant::sim
