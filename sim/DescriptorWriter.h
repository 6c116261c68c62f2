/*
 * Each public method appends one item, or a fixed run of items, and returns the writer, so a
 * descriptor is built as a chain of calls in the order a parser reads it. bytes() answers
 * everything written so far.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace kovrant::sim {

// Writes HID report descriptors item by item, each value in its shortest encoding.
class DescriptorWriter {
public:
    DescriptorWriter& usagePage(uint16_t page) { return item(0x04, page); }
    DescriptorWriter& usage(uint16_t usage) { return item(0x08, usage); }
    DescriptorWriter& logicalRange(int32_t min, int32_t max);
    DescriptorWriter& reportSize(uint32_t bits) { return item(0x74, bits); }
    DescriptorWriter& reportCount(uint32_t count) { return item(0x94, count); }
    DescriptorWriter& reportId(uint8_t id) { return item(0x84, id); }
    DescriptorWriter& collection(uint8_t kind) { return item(0xA0, kind); }
    DescriptorWriter& endCollection();
    DescriptorWriter& input(uint8_t flags) { return item(0x80, flags); }
    DescriptorWriter& output(uint8_t flags) { return item(0x90, flags); }
    DescriptorWriter& feature(uint8_t flags) { return item(0xB0, flags); }

    // One vendor-defined byte array report: id (0 = none), usage and byte count.
    enum class Report { Input, Output, Feature };
    // Global items (size 8, count) precede the main item, so the report's length in bytes equals
    // the count passed.
    DescriptorWriter& byteReport(Report type, uint8_t id, uint16_t usage, uint32_t bytes);

    const std::vector<uint8_t>& bytes() const { return bytes_; }

    static constexpr uint8_t Application = 0x01;
    // Flags byte for Input, Output and Feature items: bit 1 marks the field as variable, and the
    // clear bits 0 and 2 mean data and absolute.
    static constexpr uint8_t DataVariableAbsolute = 0x02;

private:
    DescriptorWriter& item(uint8_t prefix, uint32_t value);
    DescriptorWriter& signedItem(uint8_t prefix, int32_t value);

    std::vector<uint8_t> bytes_;
};

} // namespace kovrant::sim
