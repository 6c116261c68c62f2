/*
 * Emulates a device in bootloader mode whose descriptor declares two feature reports in one vendor
 * application collection. Setting the command report stores its data bytes and getting it reads
 * them back. Getting the identity report answers the normal-mode product and vendor ids that the
 * constructor packed. Every other request fails with -1.
 */
#include "FeatureBootloaderEmulator.h"

#include "DescriptorWriter.h"

#include <algorithm>
#include <cstring>

namespace kovrant::sim {

namespace {
constexpr uint16_t ReportUsage = 0x01;
} // namespace

// The identity bytes are product id low, product id high, vendor id low, vendor id high. For
// example, normal ids 0x3938 and 0x1179 give 0x79, 0x11, 0x38, 0x39. On the bus the device shows
// only the fixed bootloader ids.
FeatureBootloaderEmulator::FeatureBootloaderEmulator(std::string model, uint16_t normalVendorId,
                                                     uint16_t normalProductId)
    : SimDevice({std::move(model), VendorId, ProductId, 0x0100, "Vyr", "Vyr Bootloader"})
    , identity_{uint8_t(normalProductId), uint8_t(normalProductId >> 8), uint8_t(normalVendorId),
                uint8_t(normalVendorId >> 8)} {}

std::vector<uint8_t> FeatureBootloaderEmulator::reportDescriptor() const {
    using Report = DescriptorWriter::Report;
    DescriptorWriter d;
    d.usagePage(UsagePage).usage(Usage).collection(DescriptorWriter::Application);
    d.logicalRange(0, 255);
    d.byteReport(Report::Feature, CommandReportId, ReportUsage, CommandBytes);
    d.byteReport(Report::Feature, IdentityReportId, ReportUsage, IdentityBytes);
    d.endCollection();
    return d.bytes();
}

int FeatureBootloaderEmulator::onGetFeature(std::span<uint8_t> report) {
    // The id byte picks the data. An unknown id gives an empty span and so a -1 answer. SimDevice
    // calls this handler only with a non-empty report, so reading report[0] is in range.
    const std::span<const uint8_t> data = report[0] == IdentityReportId ? std::span(identity_)
                                          : report[0] == CommandReportId
                                              ? std::span<const uint8_t>(command_)
                                              : std::span<const uint8_t>();
    if (data.empty())
        return -1;
    // A buffer shorter than the data cuts the answer, and the count includes the id byte. For
    // example, the 4 identity bytes in a 10-byte buffer answer 5, and in a 3-byte buffer answer 3.
    const size_t n = std::min(data.size(), report.size() - 1);
    std::memcpy(report.data() + 1, data.data(), n);
    return int(n + 1);
}

int FeatureBootloaderEmulator::onSetFeature(std::span<const uint8_t> report) {
    if (report[0] != CommandReportId)
        return -1;
    // Clearing first stops a short write from leaving the tail of an earlier, longer one. A write
    // longer than 134 data bytes is cut to fit, yet it still answers its full size.
    command_.fill(0);
    const size_t n = std::min(command_.size(), report.size() - 1);
    std::memcpy(command_.data(), report.data() + 1, n);
    return int(report.size());
}

} // namespace kovrant::sim
