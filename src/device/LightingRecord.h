#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kovrant {

// The description of one light effect that a device page hands to the colour editor and
// the device applies: 55 bytes, little-endian, exchanged as bytes with the device
// (TClassDevice::ApplyLightingRecord) and kept here as fields.
struct LightingRecord {
    static constexpr size_t Size = 55;
    static constexpr int PaletteCount = 29;
    enum ColourMode : uint8_t { PaletteColour = 0, FreeColour = 1 };

    uint8_t colourMode = PaletteColour;
    uint32_t colour = 0; // 0x00BBGGRR
    uint8_t paletteIndex = 0;
    // User slot 9 stands for a special effect (a spectrum) rather than a colour.
    uint8_t specialSlot = 0;
    uint8_t specialChosen = 0;
    // The calling device's own bytes, handed back untouched.
    std::array<uint8_t, 4> carried{};
    uint8_t speedShown = 0;
    int32_t speedMinimum = 0;
    int32_t speedMaximum = 0;
    int32_t speed = 0;
    uint8_t brightnessShown = 0;
    int32_t brightnessMinimum = 0;
    int32_t brightnessMaximum = 0;
    int32_t brightness = 0;
    uint8_t directionShown = 0;
    uint8_t directionInverted = 0;
    uint8_t direction = 0;
    uint8_t playTimeShown = 0;
    // 0: "Stop Time" in seconds, 1: "Number of Stops" in times.
    uint8_t playTimeCaptionVariant = 0;
    int32_t playTimeMinimum = 0;
    int32_t playTimeMaximum = 0;
    int32_t playTime = 0;

    bool specialIsChosen() const { return specialSlot && specialChosen; }

    std::array<uint8_t, Size> toBytes() const;
    // Fields beyond the bytes given keep their defaults.
    static LightingRecord fromBytes(std::span<const uint8_t> bytes);

    bool operator==(const LightingRecord&) const = default;
};

} // namespace kovrant
