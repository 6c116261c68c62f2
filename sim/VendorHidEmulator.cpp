/*
 * Emulates a generic vendor HID device described by a SimModel. The constructor allocates zeroed
 * storage for each declared feature report, and reportDescriptor advertises those reports with the
 * input and output ones. The feature handlers read and overwrite that storage. The output handler
 * answers each command by queueing an input report, unless faults() tells it to stay silent or to
 * change the reply. Derived emulators reuse featureData and makeInputReport so their answers keep
 * the declared sizes.
 */
#include "VendorHidEmulator.h"

#include "DescriptorWriter.h"

#include <algorithm>
#include <cstring>

namespace kovrant::sim {

namespace {
constexpr uint16_t InputUsage = 0x01;
constexpr uint16_t OutputUsage = 0x02;
constexpr uint16_t FeatureUsage = 0x03;
} // namespace

VendorHidEmulator::VendorHidEmulator(SimModel model)
    : SimDevice(model.identity)
    , model_(std::move(model)) {
    // assign replaces earlier contents, so a feature id declared twice keeps the size of its last
    // declaration.
    for (const SimFeatureReport& feature : model_.features)
        features_[feature.id].assign(feature.bytes, 0);
}

std::vector<uint8_t> VendorHidEmulator::reportDescriptor() const {
    using Report = DescriptorWriter::Report;
    DescriptorWriter d;
    d.usagePage(model_.usagePage).usage(model_.usage).collection(DescriptorWriter::Application);
    d.logicalRange(0, 255);
    d.byteReport(Report::Input, model_.ioReportId, InputUsage, model_.inputBytes);
    d.byteReport(Report::Output, model_.ioReportId, OutputUsage, model_.outputBytes);
    for (const SimFeatureReport& feature : model_.features)
        d.byteReport(Report::Feature, feature.id, FeatureUsage, feature.bytes);
    d.endCollection();
    return d.bytes();
}

std::vector<uint8_t>* VendorHidEmulator::featureData(uint8_t id) {
    const auto it = features_.find(id);
    return it == features_.end() ? nullptr : &it->second;
}

int VendorHidEmulator::onGetFeature(std::span<uint8_t> report) {
    const std::vector<uint8_t>* data = featureData(report[0]);
    if (!data)
        return -1;
    // The copy is capped by the host's buffer. With 8 stored bytes and a 5-byte report (id plus
    // 4), 4 bytes are copied and 5 is returned.
    const size_t n = std::min(data->size(), report.size() - 1);
    std::memcpy(report.data() + 1, data->data(), n);
    return int(n + 1);
}

int VendorHidEmulator::onSetFeature(std::span<const uint8_t> report) {
    std::vector<uint8_t>* data = featureData(report[0]);
    if (!data)
        return -1;
    // Clearing first means a shorter write leaves zeros in the tail instead of older data. The
    // return counts every byte sent, including any past the declared size.
    std::fill(data->begin(), data->end(), 0);
    const size_t n = std::min(data->size(), report.size() - 1);
    std::memcpy(data->data(), report.data() + 1, n);
    return int(report.size());
}

int VendorHidEmulator::onOutput(std::span<const uint8_t> report) {
    if (report[0] != model_.ioReportId || report.size() < 2)
        return -1;
    // An unanswered command still reports the whole write as taken; it just queues no input
    // report.
    if (faults().commandsUnanswered ||
        std::find(faults().unansweredCommands.begin(), faults().unansweredCommands.end(),
                  report[1]) != faults().unansweredCommands.end())
        return int(report.size());
    const uint8_t reply = faults().replyCode.value_or(report[1]);
    queueInput(makeInputReport(std::span(&reply, 1)));
    return int(report.size());
}

std::vector<uint8_t> VendorHidEmulator::makeInputReport(std::span<const uint8_t> payload) const {
    // With report id 0 the input report has no id byte, so the payload starts at index 0. A
    // payload longer than inputBytes is cut, and a shorter one leaves zeros.
    const size_t idBytes = model_.ioReportId != 0 ? 1 : 0;
    std::vector<uint8_t> report(idBytes + model_.inputBytes, 0);
    if (idBytes)
        report[0] = model_.ioReportId;
    std::memcpy(report.data() + idBytes, payload.data(),
                std::min<size_t>(payload.size(), model_.inputBytes));
    return report;
}

} // namespace kovrant::sim
