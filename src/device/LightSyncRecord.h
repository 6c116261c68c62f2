#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace kovrant {

// The shared lighting of light sync, as "lightSyncData.bin" stores it: 48 record bytes
// and a checksum (seed 0x5678), little-endian. Colours are 0x00BBGGRR.
struct LightSyncRecord {
    static constexpr size_t RecordBytes = 48;
    static constexpr size_t FileBytes = 50;
    static constexpr uint16_t ChecksumSeed = 0x5678;
    static constexpr int UserColourCount = 9;

    enum Effect : uint8_t { Static = 0, Breathing = 1, Blink = 2 };

    uint8_t effect = Breathing; // values above Blink are treated as Static
    uint8_t colourMode = 0;     // 1 colour cycle ("Led RGB Mode"), 0 one colour
    uint8_t brightness = 3;
    uint8_t speed = 1;
    uint32_t kindMask = 0; // device kinds taking part
    uint32_t colour = 0x000000FF;
    std::array<uint32_t, UserColourCount> userColours{
        0x0000FF, 0x007FFF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF, 0xFFFFFF, 0x000000};

    uint8_t effectIndex() const { return effect > Blink ? uint8_t(Static) : effect; }

    std::array<uint8_t, FileBytes> toFile() const;
    // The record of a file image, when it is exactly FileBytes long with a valid checksum.
    static std::optional<LightSyncRecord> fromFile(std::span<const uint8_t> bytes);

    friend bool operator==(const LightSyncRecord&, const LightSyncRecord&) = default;
};

} // namespace kovrant
