#pragma once

#include "KeyboardModel.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kovrant::keyboard {

// What the keyboard tells about itself at attach (features 0x10, 0x11, 0x1A, 0x12): its
// LED and key matrices, whether it speaks the memory protocol, its physical layout, and
// per key element its matrix code and key slot.
struct KeyboardLayoutInfo {
    static constexpr int MaxRows = 8;
    static constexpr int MaxColumns = 32;
    static constexpr size_t TableBytes = 256;
    static constexpr uint8_t NoCode = 0xFF; // table entry 0 (no key) or 255 (code 254)

    int ledRows = 0;
    int ledColumns = 0;
    int keyRows = 0;
    int keyColumns = 0;
    bool memoryProtocol = false;
    int layoutIndex = 0;            // as the model keeps it; may lie outside its table
    int reportedIndex = 0;          // bits 2 to 5 of byte 6, as the keyboard sent them
    std::vector<uint8_t> codeTable; // entry per key element: matrix code + 1, 0 none
    std::vector<uint8_t> slotTable; // entry per key element: key slot + 1
    std::vector<uint8_t> keyMatrix; // keyRows x keyColumns matrix codes

    // Byte 6 of feature 0x10 and the four sizes, clamped; nothing when a size is zero.
    static std::optional<KeyboardLayoutInfo> fromDescription(std::span<const uint8_t, 7> report,
                                                             const KeyboardModel& model);

    size_t ledFrameBytes() const { return size_t(ledRows) * size_t(ledColumns) * 3; }
    size_t keyMatrixBytes() const { return size_t(keyRows) * size_t(keyColumns); }

    // The matrix code of key element j when the LED matrix has a lamp for it, else none.
    std::optional<uint8_t> usableCode(int element) const;
    bool isUsable(uint8_t code) const;
    // The key slot of element j (0..keySlots-1), else none: the key is not assignable.
    std::optional<int> keySlot(int element, int keySlots) const;
    // The LED frame's colour (0x00BBGGRR) of a matrix code: cell column + columns x row.
    uint32_t frameColour(std::span<const uint8_t> frame, uint8_t code) const;
    // Whether the frame shows a lit key: a cell of the key matrix (from row and column
    // `first` on) holding a code with a lamp, other than the lock keys', whose colour is
    // not black. A code without a lamp has no colour to look at.
    bool showsLitKey(std::span<const uint8_t> frame, std::span<const LockKey> lockKeys,
                     int first) const;
};

} // namespace kovrant::keyboard
