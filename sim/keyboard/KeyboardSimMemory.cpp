/*
 * Models the keyboard's memory as a list of regions built from the model's map, and serves reads,
 * writes and erases by intersecting each requested range with every region in turn. Bytes outside
 * all regions read as 0xFF and drop writes. The region order set in the constructor (the word
 * first, then settings, colours and key pages per profile) is also the layout of image() and
 * restore(), and lets activeWord() take the front region.
 */
#include "KeyboardSimMemory.h"

#include <algorithm>

namespace kovrant::sim {

namespace {

constexpr uint8_t Erased = 0xFF;

// The part of [address, address + length) that falls in a region, as offsets into both.
struct Overlap {
    size_t inRange = 0;
    size_t inRegion = 0;
    size_t bytes = 0;
};

// Works in 64 bits so address + length cannot wrap: region 0x1000 of 0x100 bytes and range 0x10F0
// of 0x20 give inRange 0, inRegion 0xF0, bytes 0x10. No overlap gives all zeros, which the callers
// copy as nothing.
Overlap overlap(const KeyboardSimMemory::Region& region, uint64_t address, uint64_t length) {
    const uint64_t start = std::max<uint64_t>(address, region.address);
    const uint64_t end = std::min<uint64_t>(address + length, region.address + region.bytes.size());
    if (start >= end)
        return {};
    return {size_t(start - address), size_t(start - region.address), size_t(end - start)};
}

} // namespace

// Regions start zero-filled, not erased.
KeyboardSimMemory::KeyboardSimMemory(const KeyboardSimModel& model) {
    regions_.push_back({Kind::ActiveWord, -1, model.activeWordAddress, std::vector<uint8_t>(2)});
    for (int p = 0; p < model.profiles; ++p) {
        regions_.push_back({Kind::Settings, p, model.settingsAddress(p),
                            std::vector<uint8_t>(model.settingsBytes)});
        regions_.push_back({Kind::Colours, p, model.colourAddress(p),
                            std::vector<uint8_t>(model.colourBlockBytes())});
        regions_.push_back({Kind::KeyPages, p, model.keyPagesAddress(p),
                            std::vector<uint8_t>(model.keyPagesBytes())});
    }
}

bool KeyboardSimMemory::read(uint32_t address, std::span<uint8_t> out) const {
    // Prefilled so unmapped bytes read as erased; the answer is true only when every byte was
    // mapped, and true for an empty out.
    std::fill(out.begin(), out.end(), Erased);
    for (const Region& region : regions_) {
        const Overlap o = overlap(region, address, out.size());
        std::copy_n(region.bytes.begin() + o.inRegion, o.bytes, out.begin() + o.inRange);
    }
    return mapped(address, out.size()) == out.size();
}

// Bytes that fall between regions are dropped and not counted.
size_t KeyboardSimMemory::write(uint32_t address, std::span<const uint8_t> bytes) {
    size_t stored = 0;
    for (Region& region : regions_) {
        const Overlap o = overlap(region, address, bytes.size());
        std::copy_n(bytes.begin() + o.inRange, o.bytes, region.bytes.begin() + o.inRegion);
        stored += o.bytes;
    }
    return stored;
}

void KeyboardSimMemory::erase(uint32_t address, uint32_t length) {
    for (Region& region : regions_) {
        const Overlap o = overlap(region, address, length);
        std::fill_n(region.bytes.begin() + o.inRegion, o.bytes, Erased);
    }
}

size_t KeyboardSimMemory::mapped(uint32_t address, size_t length) const {
    size_t bytes = 0;
    for (const Region& region : regions_)
        bytes += overlap(region, address, length).bytes;
    return bytes;
}

const KeyboardSimMemory::Region* KeyboardSimMemory::regionIn(uint32_t address,
                                                             size_t length) const {
    for (const Region& region : regions_)
        if (overlap(region, address, length).bytes)
            return &region;
    return nullptr;
}

// Linear search by kind and profile; an unknown pair, such as a profile past the model's count,
// gives an empty span.
std::span<uint8_t> KeyboardSimMemory::block(Kind kind, int profile) {
    for (Region& region : regions_)
        if (region.kind == kind && region.profile == profile)
            return region.bytes;
    return {};
}

std::span<const uint8_t> KeyboardSimMemory::block(Kind kind, int profile) const {
    for (const Region& region : regions_)
        if (region.kind == kind && region.profile == profile)
            return region.bytes;
    return {};
}

std::vector<uint8_t> KeyboardSimMemory::image() const {
    std::vector<uint8_t> bytes;
    for (const Region& region : regions_)
        bytes.insert(bytes.end(), region.bytes.begin(), region.bytes.end());
    return bytes;
}

bool KeyboardSimMemory::restore(std::span<const uint8_t> image) {
    size_t total = 0;
    for (const Region& region : regions_)
        total += region.bytes.size();
    // Size is checked before any copy, so a mismatched image leaves every region as it was.
    if (image.size() != total)
        return false;
    auto next = image.begin();
    for (Region& region : regions_) {
        std::copy_n(next, region.bytes.size(), region.bytes.begin());
        next += std::ptrdiff_t(region.bytes.size());
    }
    return true;
}

} // namespace kovrant::sim
