#pragma once

#include "ActionItem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kovrant::macro {

// Function types, the low seven bits of byte 0.
enum class FunctionType : uint8_t {
    Mouse = 0,
    MouseClick = 2,
    Shortcut = 3,
    KeyRepeat = 4,
    Multimedia = 5,
    EditorShortcut = 6,
    System = 7,
    Macro = 8,
    DeviceFunction = 9,
};

// What one button does: 254 bytes, stored as they are in profiles, device memory and
// the macro store.
//   0  type (bits 6-0), "Repeat Always" of a macro (bit 7)
//   1  language text index of the display name
//   2  repeat byte
//   3  item count, 0..125
//   4  125 action items, little-endian; those past the count are kept as they stand
class FunctionRecord {
public:
    static constexpr size_t Size = 254;
    static constexpr size_t MaxItems = 125;

    FunctionRecord() = default;
    static FunctionRecord fromBytes(std::span<const uint8_t, Size> bytes);

    std::span<const uint8_t, Size> bytes() const { return bytes_; }

    uint8_t type() const { return bytes_[0] & 0x7F; }
    void setType(uint8_t type) { bytes_[0] = uint8_t((bytes_[0] & 0x80) | (type & 0x7F)); }
    bool repeatAlways() const { return bytes_[0] & 0x80; }
    void setRepeatAlways(bool on);

    uint8_t textIndex() const { return bytes_[1]; }
    void setTextIndex(uint8_t index) { bytes_[1] = index; }
    uint8_t repeatByte() const { return bytes_[2]; }
    void setRepeatByte(uint8_t value) { bytes_[2] = value; }

    // The stored count may exceed MaxItems in data from outside; readers of the items
    // go no further than MaxItems.
    uint8_t itemCount() const { return bytes_[3]; }
    void setItemCount(uint8_t count) { bytes_[3] = count; }

    ActionItem item(size_t index) const;
    void setItem(size_t index, ActionItem item);
    // The items and their count; the slots past them keep what they held. False, with
    // nothing changed, for more than MaxItems items.
    bool setItems(std::span<const ActionItem> items);

    // Same item count and same first count items; bytes 0..2 do not take part.
    bool sameItems(const FunctionRecord& other) const;

    friend bool operator==(const FunctionRecord&, const FunctionRecord&) = default;

private:
    std::array<uint8_t, Size> bytes_{};
};

static_assert(sizeof(FunctionRecord) == FunctionRecord::Size);

} // namespace kovrant::macro
