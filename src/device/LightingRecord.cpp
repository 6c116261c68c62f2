/*
 * Converts LightingRecord to and from its 55-byte little-endian image. A single template, fields,
 * lists the field order, and Reader and Writer (through ConstWriter) both walk it, so the order of
 * the two directions cannot drift apart. Bytes are one byte each, words four bytes with the lowest
 * first.
 */
#include "LightingRecord.h"

#include <algorithm>

namespace kovrant {

namespace {

// Writer has no bounds check, so the fields must add up to exactly Size, which is 55 today.
class Writer {
public:
    explicit Writer(std::array<uint8_t, LightingRecord::Size>& out)
        : out_(out) {}
    void byte(uint8_t v) { out_[at_++] = v; }
    void word(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            byte(uint8_t(v >> (8 * i)));
    }
    size_t at() const { return at_; }

private:
    std::array<uint8_t, LightingRecord::Size>& out_;
    size_t at_ = 0;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> in)
        : in_(in) {}
    // Past the end of the input a field keeps its value, but the position still advances, so a
    // short input fills only its leading fields.
    void byte(uint8_t& v) {
        if (at_ < in_.size())
            v = in_[at_];
        ++at_;
    }
    // A word that straddles the end of the input is skipped whole. With 10 bytes, the fields up to
    // specialChosen and carried[0] and carried[1] are read, and everything else keeps its default.
    void word(uint32_t& v) {
        if (at_ + 4 <= in_.size())
            v = uint32_t(in_[at_]) | uint32_t(in_[at_ + 1]) << 8 | uint32_t(in_[at_ + 2]) << 16 |
                uint32_t(in_[at_ + 3]) << 24;
        at_ += 4;
    }
    // Goes through the unsigned read, so the bytes FF FF FF FF become -1, and an unread field
    // keeps its old value.
    void word(int32_t& v) {
        uint32_t u = uint32_t(v);
        word(u);
        v = int32_t(u);
    }

private:
    std::span<const uint8_t> in_;
    size_t at_ = 0;
};

// One field order for both directions.
template <typename Io, typename Record>
void fields(Io& io, Record& r) {
    io.byte(r.colourMode);
    io.word(r.colour);
    io.byte(r.paletteIndex);
    io.byte(r.specialSlot);
    io.byte(r.specialChosen);
    for (auto& b : r.carried)
        io.byte(b);
    io.byte(r.speedShown);
    io.word(r.speedMinimum);
    io.word(r.speedMaximum);
    io.word(r.speed);
    io.byte(r.brightnessShown);
    io.word(r.brightnessMinimum);
    io.word(r.brightnessMaximum);
    io.word(r.brightness);
    io.byte(r.directionShown);
    io.byte(r.directionInverted);
    io.byte(r.direction);
    io.byte(r.playTimeShown);
    io.byte(r.playTimeCaptionVariant);
    io.word(r.playTimeMinimum);
    io.word(r.playTimeMaximum);
    io.word(r.playTime);
}

// Gives the writer the same byte and word calls as Reader, so fields can walk a const record; the
// int32 overload stores the two's-complement bits.
struct ConstWriter {
    Writer& w;
    void byte(uint8_t v) { w.byte(v); }
    void word(uint32_t v) { w.word(v); }
    void word(int32_t v) { w.word(uint32_t(v)); }
};

} // namespace

// The image starts zeroed, and fields then fills every one of its bytes.
std::array<uint8_t, LightingRecord::Size> LightingRecord::toBytes() const {
    std::array<uint8_t, Size> out{};
    Writer writer(out);
    ConstWriter io{writer};
    fields(io, *this);
    return out;
}

// A short or empty span is no error; fields beyond it keep the defaults of LightingRecord.
LightingRecord LightingRecord::fromBytes(std::span<const uint8_t> bytes) {
    LightingRecord record;
    Reader reader(bytes);
    fields(reader, record);
    return record;
}

} // namespace kovrant
