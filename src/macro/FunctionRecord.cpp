/*
 * Reads and writes the items of a 254-byte function record in place, little-endian from byte 4,
 * keeps the count in byte 3, and compares records by their used items only.
 */
#include "FunctionRecord.h"

#include "platform/storage/Checksum16.h"

#include <algorithm>

namespace kovrant::macro {

namespace {
constexpr size_t ItemsOffset = 4;
}

FunctionRecord FunctionRecord::fromBytes(std::span<const uint8_t, Size> bytes) {
    FunctionRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes_.begin());
    return record;
}

void FunctionRecord::setRepeatAlways(bool on) {
    // Touches only bit 7, so the type in bits 6-0 survives.
    bytes_[0] = uint8_t(on ? bytes_[0] | 0x80 : bytes_[0] & 0x7F);
}

ActionItem FunctionRecord::item(size_t index) const {
    // Item i lies at bytes 4 + 2i and 5 + 2i; index 124, the last slot, is at bytes 252..253.
    return loadLe16(std::span(bytes_).subspan(ItemsOffset + 2 * index, 2));
}

void FunctionRecord::setItem(size_t index, ActionItem item) {
    storeLe16(std::span(bytes_).subspan(ItemsOffset + 2 * index, 2), item);
}

bool FunctionRecord::setItems(std::span<const ActionItem> items) {
    if (items.size() > MaxItems)
        return false;
    for (size_t i = 0; i < items.size(); ++i)
        setItem(i, items[i]);
    // The count is written only after every item, and nothing at all is written on refusal.
    setItemCount(uint8_t(items.size()));
    return true;
}

bool FunctionRecord::sameItems(const FunctionRecord& other) const {
    if (itemCount() != other.itemCount())
        return false;
    // Clamped to 125, so a count over the limit from outside data compares no bytes beyond the
    // record.
    const size_t used = ItemsOffset + 2 * std::min<size_t>(itemCount(), MaxItems);
    return std::equal(bytes_.begin() + ItemsOffset, bytes_.begin() + used,
                      other.bytes_.begin() + ItemsOffset);
}

} // namespace kovrant::macro
