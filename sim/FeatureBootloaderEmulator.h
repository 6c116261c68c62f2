#pragma once

#include "SimDevice.h"

#include <array>

namespace kovrant::sim {

// A device sitting in the feature-report bootloader shared by the Vyr models. On the bus
// it is one bootloader among many; only feature report 6 tells which device it belongs
// to, by that device's normal ids. Feature report 5 carries the bootloader commands;
// this firmware keeps what it is sent there, reads it back, and runs none of them.
class FeatureBootloaderEmulator : public SimDevice {
public:
    static constexpr uint16_t VendorId = 0x062A;
    static constexpr uint16_t ProductId = 0xF108;
    static constexpr uint16_t UsagePage = 0xFE08;
    static constexpr uint16_t Usage = 0xFE08;
    static constexpr uint8_t CommandReportId = 5;
    static constexpr uint8_t IdentityReportId = 6;
    static constexpr uint16_t CommandBytes = 134;
    static constexpr uint16_t IdentityBytes = 4;

    // model is the name --simulate takes; the ids are those of the device in normal mode.
    FeatureBootloaderEmulator(std::string model, uint16_t normalVendorId, uint16_t normalProductId);

    std::vector<uint8_t> reportDescriptor() const override;

protected:
    int onGetFeature(std::span<uint8_t> report) override;
    int onSetFeature(std::span<const uint8_t> report) override;
    int onOutput(std::span<const uint8_t>) override { return -1; }

private:
    std::array<uint8_t, IdentityBytes> identity_;
    std::array<uint8_t, CommandBytes> command_{};
};

} // namespace kovrant::sim
