/*
 * Appends HID short items to one byte vector: a prefix byte, whose low two bits hold the size
 * code, then the value's bytes, least significant first.
 */
#include "DescriptorWriter.h"

namespace kovrant::sim {

DescriptorWriter& DescriptorWriter::item(uint8_t prefix, uint32_t value) {
    // Size code 3 stands for four bytes, so 4 maps to 3. For example, 0x1234 takes two bytes:
    // prefix|2, then 0x34 and 0x12.
    const int size = value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : 4;
    bytes_.push_back(uint8_t(prefix | (size == 4 ? 3 : size)));
    for (int i = 0; i < size; ++i)
        bytes_.push_back(uint8_t(value >> (8 * i)));
    return *this;
}

DescriptorWriter& DescriptorWriter::signedItem(uint8_t prefix, int32_t value) {
    // Chooses the size by signed range so the sign survives: -1 fits one byte as 0xFF, but 200
    // needs two (0xC8, 0x00), since one byte would read back as -56.
    const int size = value >= -128 && value <= 127 ? 1 : value >= -32768 && value <= 32767 ? 2 : 4;
    bytes_.push_back(uint8_t(prefix | (size == 4 ? 3 : size)));
    for (int i = 0; i < size; ++i)
        bytes_.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    return *this;
}

DescriptorWriter& DescriptorWriter::logicalRange(int32_t min, int32_t max) {
    signedItem(0x14, min);
    return signedItem(0x24, max);
}

DescriptorWriter& DescriptorWriter::endCollection() {
    bytes_.push_back(0xC0);
    return *this;
}

DescriptorWriter& DescriptorWriter::byteReport(Report type, uint8_t id, uint16_t reportUsage,
                                               uint32_t count) {
    // A zero id writes no Report ID item, and the main item is picked by type.
    if (id != 0)
        reportId(id);
    usage(reportUsage).reportSize(8).reportCount(count);
    switch (type) {
    case Report::Input:
        return input(DataVariableAbsolute);
    case Report::Output:
        return output(DataVariableAbsolute);
    case Report::Feature:
        return feature(DataVariableAbsolute);
    }
    return *this;
}

} // namespace kovrant::sim
