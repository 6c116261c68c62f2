/*
 * Turns the keyboard's seven-byte description report into a KeyboardLayoutInfo and answers lookups
 * on the tables it holds: a key element's matrix code and key slot, the colour of a code in an LED
 * frame, and whether a frame lights any key other than a lock key. A matrix code packs its LED
 * column into the upper five bits and its row into the lower three. An LED frame is three planes
 * of ledRows x ledColumns bytes, read at the same cell in each plane.
 */
#include "KeyboardLayoutInfo.h"

#include "KeyboardRecord.h"

#include <algorithm>

namespace kovrant::keyboard {

namespace {
// Both bit 7 and bit 0 of byte 6 must be set: 0x95 gives the memory protocol, 0x01 or 0x80 alone
// does not.
constexpr uint8_t ProtocolBits = 0x81;
constexpr uint8_t LayoutShift = 2;
constexpr uint8_t LayoutMask = 0x0F;
} // namespace

std::optional<KeyboardLayoutInfo>
KeyboardLayoutInfo::fromDescription(std::span<const uint8_t, 7> report,
                                    const KeyboardModel& model) {
    KeyboardLayoutInfo info;
    // Clamped to 8 rows and 32 columns, which the three row bits and five column bits of a code
    // can address; a reported 40 columns becomes 32.
    info.ledRows = std::min<int>(report[2], MaxRows);
    info.ledColumns = std::min<int>(report[3], MaxColumns);
    info.keyRows = std::min<int>(report[4], MaxRows);
    info.keyColumns = std::min<int>(report[5], MaxColumns);
    if (info.ledRows == 0 || info.ledColumns == 0 || info.keyRows == 0 || info.keyColumns == 0)
        return std::nullopt;
    info.memoryProtocol = (report[6] & ProtocolBits) == ProtocolBits;
    // Bits 2 to 5: byte 0x95 gives (0x95 >> 2) & 0x0F = 5.
    info.reportedIndex = (report[6] >> LayoutShift) & LayoutMask;
    info.layoutIndex = info.reportedIndex;
    // A threshold of 0 keeps every index; otherwise an index at or above it becomes 0 while
    // reportedIndex keeps what was sent.
    if (model.clearReportedIndexFrom > 0 && info.layoutIndex >= model.clearReportedIndexFrom)
        info.layoutIndex = 0;
    return info;
}

bool KeyboardLayoutInfo::isUsable(uint8_t code) const {
    // Code 43 (0x2B) is column 5, row 3, so it needs more than 5 LED columns and more than 3 LED
    // rows.
    return code != 254 && code != 255 && (code >> 3) < ledColumns && (code & 7) < ledRows;
}

std::optional<uint8_t> KeyboardLayoutInfo::usableCode(int element) const {
    if (element < 0 || size_t(element) >= codeTable.size() || codeTable[size_t(element)] == 0)
        return std::nullopt;
    // Entries hold code + 1 so that 0 can mean no key; entry 255 gives 254, which isUsable turns
    // down.
    const auto code = uint8_t(codeTable[size_t(element)] - 1);
    if (!isUsable(code))
        return std::nullopt;
    return code;
}

std::optional<int> KeyboardLayoutInfo::keySlot(int element, int keySlots) const {
    if (element < 0 || size_t(element) >= slotTable.size())
        return std::nullopt;
    const int entry = slotTable[size_t(element)];
    // Entries are 1-based: entry 3 with 4 slots gives slot 2, and 0 or anything above keySlots
    // gives none.
    if (entry < 1 || entry > keySlots)
        return std::nullopt;
    return entry - 1;
}

uint32_t KeyboardLayoutInfo::frameColour(std::span<const uint8_t> frame, uint8_t code) const {
    const size_t plane = size_t(ledRows) * size_t(ledColumns);
    // With 8 rows and 20 columns a plane is 160 bytes; code 43 is cell 5 + 20 x 3 = 65, read at
    // 65, 225 and 385.
    const size_t cell = size_t(code >> 3) + size_t(ledColumns) * size_t(code & 7);
    // A short frame or a cell outside the plane reads as black.
    if (frame.size() < 3 * plane || cell >= plane)
        return 0;
    return colourFromRgb(frame[cell], frame[plane + cell], frame[2 * plane + cell]);
}

} // namespace kovrant::keyboard

namespace kovrant::keyboard {

bool KeyboardLayoutInfo::showsLitKey(std::span<const uint8_t> frame,
                                     std::span<const LockKey> lockKeys, int first) const {
    // Starting both loops at `first` skips the leading rows and columns of the key matrix; lock
    // keys are skipped so that only other keys can count as lit.
    for (int row = first; row < keyRows; ++row) {
        for (int column = first; column < keyColumns; ++column) {
            const uint8_t code = keyMatrix[size_t(row * keyColumns + column)];
            if (!isUsable(code) || std::ranges::any_of(lockKeys, [code](const LockKey& key) {
                    return key.matrixCode == code;
                }))
                continue;
            if (frameColour(frame, code) != 0)
                return true;
        }
    }
    return false;
}

} // namespace kovrant::keyboard
