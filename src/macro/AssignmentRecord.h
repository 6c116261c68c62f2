#pragma once

#include "FunctionRecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kovrant::macro {

// How a macro repeats; exactly one of the three header bytes 38..40 is 1.
enum class LoopMode : uint8_t { Times, Always, Break };

// Option bits of header byte 33.
inline constexpr uint8_t OptionDelaysOn = 0x01;
inline constexpr uint8_t OptionFixedDelay = 0x02;
inline constexpr uint8_t OptionRecordAfter = 0x04;

// A named function or macro: a 41-byte header and the function record. Profiles hold
// one per button, the macro store one per macro.
//   0  name, 16 UTF-16LE code units, at most 15 used (for a shortcut: its editor flags)
//  32  repeat count shown in the editor
//  33  option bits
//  34  fixed delay in ms, signed 32-bit
//  38  loop modes "Repeat Times", "Repeat Always", "Repeat Break"
//  41  function record
class AssignmentRecord {
public:
    static constexpr size_t HeaderSize = 41;
    static constexpr size_t Size = HeaderSize + FunctionRecord::Size;
    static constexpr size_t NameBytes = 32;
    static constexpr size_t MaxNameUnits = 15;
    // Bytes 32..40: the editor's options, which stay with the editor across selections.
    static constexpr size_t OptionsOffset = NameBytes;

    AssignmentRecord() = default;
    // The record of a new macro: repeat once, delays on, record after, 20 ms fixed delay,
    // "Repeat Times", and the catalogue's macro entry as function record.
    static AssignmentRecord newMacro();
    static AssignmentRecord fromBytes(std::span<const uint8_t, Size> bytes);
    void writeTo(std::span<uint8_t, Size> out) const;

    std::span<const uint8_t, HeaderSize> header() const { return header_; }
    void copyHeaderFrom(const AssignmentRecord& other) { header_ = other.header_; }
    // Copies bytes 32..40 (repeat count, options, fixed delay, loop modes).
    void copyOptionsFrom(const AssignmentRecord& other);

    // The name up to its first 0 within the 16 code units.
    std::u16string name() const;
    // Clears the 32 name bytes and stores the first 15 units of name.
    void setName(std::u16string_view name);
    void copyNameFrom(const AssignmentRecord& other);
    // Forces code unit 15 to 0, so the name ends within the field.
    void terminateName();

    uint8_t repeatCount() const { return header_[32]; }
    void setRepeatCount(uint8_t count) { header_[32] = count; }
    uint8_t options() const { return header_[33]; }
    void setOptions(uint8_t bits) { header_[33] = bits; }
    int32_t fixedDelay() const;
    void setFixedDelay(int32_t milliseconds);
    // Read as the editor saves: "Repeat Times" when set, else "Repeat Always" when set,
    // else "Repeat Break".
    LoopMode loopMode() const;
    void setLoopMode(LoopMode mode);

    // A shortcut's editor flags in the name bytes: "None", then Ctrl, Shift, Alt, Win.
    bool shortcutNone() const { return header_[0] != 0; }
    void setShortcutNone(bool on) { header_[0] = on; }
    bool shortcutModifier(size_t index) const { return header_[1 + index] != 0; }
    void setShortcutModifier(size_t index, bool on) { header_[1 + index] = on; }

    const FunctionRecord& function() const { return function_; }
    FunctionRecord& function() { return function_; }

    friend bool operator==(const AssignmentRecord&, const AssignmentRecord&) = default;

private:
    std::array<uint8_t, HeaderSize> header_{};
    FunctionRecord function_;
};

static_assert(sizeof(AssignmentRecord) == AssignmentRecord::Size);

} // namespace kovrant::macro
