#pragma once

#include "platform/storage/Checksum16.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kovrant {

namespace macro {
class MacroStore;
}

// One key or button page of a device image: the 254-byte function record and its
// checksum, whose seed is the model's.
class FunctionPage {
public:
    static constexpr size_t Size = 256;
    static constexpr size_t FunctionBytes = 254;

    FunctionPage(std::span<uint8_t> bytes, uint16_t seed)
        : b_(bytes.data())
        , seed_(seed) {}

    std::span<uint8_t, Size> bytes() const { return std::span<uint8_t, Size>(b_, Size); }
    std::span<uint8_t, FunctionBytes> function() const {
        return std::span<uint8_t, FunctionBytes>(b_, FunctionBytes);
    }
    uint8_t nameRow() const { return b_[1]; }
    uint16_t checksum() const { return loadLe16(bytes().subspan(FunctionBytes, 2)); }
    uint16_t computeChecksum() const { return checksum16(seed_, function()); }
    bool checksumValid() const { return checksum() == computeChecksum(); }
    void updateChecksum() { storeLe16(bytes().subspan(FunctionBytes, 2), computeChecksum()); }
    // The function record, then its checksum.
    void setFunction(std::span<const uint8_t> function);

private:
    uint8_t* b_;
    uint16_t seed_;
};

// A page read from the device becomes the record's: `read` (checksum checked by the
// caller) replaces `stored`; a page without a name row takes its menu entry's (or
// becomes "Button Off"); the assignment record (41-byte header, function record) takes
// the function when it differs, and a macro joins the library. Answers whether the
// device must be given the completed page back.
bool AdoptDevicePage(FunctionPage read, FunctionPage stored, std::span<uint8_t> assignment,
                     macro::MacroStore* macros);

} // namespace kovrant
