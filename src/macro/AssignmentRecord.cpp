/*
 * Stores a named function or macro as raw bytes: a 41-byte header followed by its function record.
 * fromBytes and writeTo move the whole record, header then function, between the object and a flat
 * buffer of Size bytes. Header fields are decoded on each access: the name as little-endian UTF-16
 * units, the fixed delay as a signed little-endian 32-bit value, and the loop mode as three flag
 * bytes.
 */
#include "AssignmentRecord.h"

#include "platform/storage/Checksum16.h"

#include <algorithm>

namespace kovrant::macro {

namespace {

// The 32 name bytes hold 16 UTF-16 code units.
constexpr size_t NameUnits = AssignmentRecord::NameBytes / 2;
constexpr size_t FixedDelayOffset = 34;
constexpr size_t LoopModeOffset = 38;
constexpr uint8_t MacroTextIndex = 7; // "Assign Macro"

} // namespace

AssignmentRecord AssignmentRecord::newMacro() {
    AssignmentRecord record;
    record.setRepeatCount(1);
    record.setOptions(OptionDelaysOn | OptionRecordAfter);
    record.setFixedDelay(20);
    record.setLoopMode(LoopMode::Times);
    FunctionRecord& function = record.function();
    function.setType(uint8_t(FunctionType::Macro));
    function.setTextIndex(MacroTextIndex);
    function.setRepeatByte(1);
    // The catalogue's macro entry carries a 10 ms delay in its first slot, outside the
    // count; it is kept so stored records compare byte for byte with the original ones.
    function.setItem(0, delayItem(10));
    return record;
}

AssignmentRecord AssignmentRecord::fromBytes(std::span<const uint8_t, Size> bytes) {
    AssignmentRecord record;
    // The header bytes are copied as they are, and the bytes after them are parsed as the function
    // record.
    std::copy_n(bytes.begin(), HeaderSize, record.header_.begin());
    record.function_ = FunctionRecord::fromBytes(bytes.subspan<HeaderSize>());
    return record;
}

void AssignmentRecord::writeTo(std::span<uint8_t, Size> out) const {
    std::copy(header_.begin(), header_.end(), out.begin());
    const auto function = function_.bytes();
    std::copy(function.begin(), function.end(), out.begin() + HeaderSize);
}

// Copies from OptionsOffset (32) to the end of the header (41). These 9 bytes are the repeat
// count, options, fixed delay and loop flags; the name is left as it was.
void AssignmentRecord::copyOptionsFrom(const AssignmentRecord& other) {
    std::copy(other.header_.begin() + OptionsOffset, other.header_.end(),
              header_.begin() + OptionsOffset);
}

std::u16string AssignmentRecord::name() const {
    std::u16string name;
    // Reading stops at the first 0 unit or after 16 units. A name that fills all 16 units with no
    // 0 therefore comes back at full length.
    for (size_t i = 0; i < NameUnits; ++i) {
        const char16_t unit = loadLe16(std::span(header_).subspan(2 * i, 2));
        if (unit == 0)
            break;
        name.push_back(unit);
    }
    return name;
}

void AssignmentRecord::setName(std::u16string_view name) {
    std::fill_n(header_.begin(), NameBytes, 0);
    // Writing is capped at 15 units after the fill, so unit 15 stays 0. A 20-unit name keeps its
    // first 15 units.
    const size_t units = std::min(name.size(), MaxNameUnits);
    for (size_t i = 0; i < units; ++i)
        storeLe16(std::span(header_).subspan(2 * i, 2), name[i]);
}

void AssignmentRecord::copyNameFrom(const AssignmentRecord& other) {
    std::copy_n(other.header_.begin(), NameBytes, header_.begin());
}

void AssignmentRecord::terminateName() {
    header_[NameBytes - 2] = 0;
    header_[NameBytes - 1] = 0;
}

int32_t AssignmentRecord::fixedDelay() const {
    return int32_t(loadLe32(std::span(header_).subspan(FixedDelayOffset, 4)));
}

// A negative delay is stored as its two's-complement bits, and fixedDelay reads it back as signed.
// For example, -1 is stored as FF FF FF FF.
void AssignmentRecord::setFixedDelay(int32_t milliseconds) {
    storeLe32(std::span(header_).subspan(FixedDelayOffset, 4), uint32_t(milliseconds));
}

// The flags are checked in the order Times, then Always. A header with none set, such as an
// all-zero header, reads as Break.
LoopMode AssignmentRecord::loopMode() const {
    if (header_[LoopModeOffset])
        return LoopMode::Times;
    if (header_[LoopModeOffset + 1])
        return LoopMode::Always;
    return LoopMode::Break;
}

// All three flag bytes are written, so exactly one of them is 1 afterwards.
void AssignmentRecord::setLoopMode(LoopMode mode) {
    header_[LoopModeOffset] = mode == LoopMode::Times;
    header_[LoopModeOffset + 1] = mode == LoopMode::Always;
    header_[LoopModeOffset + 2] = mode == LoopMode::Break;
}

} // namespace kovrant::macro
