#pragma once

#include <cstdint>
#include <span>

namespace kovrant {

// The 16-bit checksum every binary data file and device record carries: a seed plus
// the byte sum, kept to 16 bits.
constexpr uint16_t checksum16(uint16_t seed, std::span<const uint8_t> bytes) {
    uint32_t sum = seed;
    for (uint8_t byte : bytes)
        sum += byte;
    return uint16_t(sum);
}

inline void storeLe16(std::span<uint8_t> at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

constexpr uint16_t loadLe16(std::span<const uint8_t> at) {
    return uint16_t(at[0] | (at[1] << 8));
}

inline void storeLe32(std::span<uint8_t> at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[size_t(i)] = uint8_t(value >> (8 * i));
}

constexpr uint32_t loadLe32(std::span<const uint8_t> at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

} // namespace kovrant
