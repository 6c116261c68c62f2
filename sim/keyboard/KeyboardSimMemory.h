#pragma once

#include "KeyboardSimModel.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kovrant::sim {

// The keyboard's memory space as its model maps it: the active-profile word and, per
// profile, the settings block, the key colour block and the key pages. Bytes outside
// the map read as 0xFF (erased flash) and take no writes.
class KeyboardSimMemory {
public:
    enum class Kind { ActiveWord, Settings, Colours, KeyPages };
    struct Region {
        Kind kind;
        int profile; // -1 for the active-profile word
        uint32_t address;
        std::vector<uint8_t> bytes;
    };

    explicit KeyboardSimMemory(const KeyboardSimModel& model);

    // Copies the bytes at address into out; false when any of them lies off the map.
    bool read(uint32_t address, std::span<uint8_t> out) const;
    // Stores the bytes that land in a region; answers how many did.
    size_t write(uint32_t address, std::span<const uint8_t> bytes);
    // Erases (0xFF) the mapped bytes of the range.
    void erase(uint32_t address, uint32_t length);
    // How many bytes of the range lie on the map.
    size_t mapped(uint32_t address, size_t length) const;
    // The first region the range reaches into, or nullptr.
    const Region* regionIn(uint32_t address, size_t length) const;

    std::span<uint8_t> activeWord() { return regions_.front().bytes; }
    std::span<const uint8_t> activeWord() const { return regions_.front().bytes; }
    std::span<uint8_t> block(Kind kind, int profile);
    std::span<const uint8_t> block(Kind kind, int profile) const;

    // Every region, the word first and then profile by profile, as one image.
    std::vector<uint8_t> image() const;
    // Takes an image() of the same size; false, memory untouched, otherwise.
    bool restore(std::span<const uint8_t> image);

private:
    std::vector<Region> regions_; // the word, then profile by profile
};

} // namespace kovrant::sim
