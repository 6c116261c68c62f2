/*
 * Converts the light-sync record to and from its 50-byte file image. Bytes 0 to 3 hold effect,
 * colour mode, brightness and speed, 4 to 7 the kind mask, 8 to 11 the colour, and 12 to 47 the
 * nine user colours at 4 bytes each. Bytes 48 and 49 hold the checksum.
 */
#include "LightSyncRecord.h"

#include "platform/storage/Checksum16.h"

namespace kovrant {

namespace {
constexpr size_t KindMaskAt = 4;
constexpr size_t ColourAt = 8;
constexpr size_t UserColoursAt = 12;
} // namespace

std::array<uint8_t, LightSyncRecord::FileBytes> LightSyncRecord::toFile() const {
    std::array<uint8_t, FileBytes> bytes{};
    const std::span<uint8_t> out(bytes);
    out[0] = effect;
    out[1] = colourMode;
    out[2] = brightness;
    out[3] = speed;
    storeLe32(out.subspan(KindMaskAt), kindMask);
    storeLe32(out.subspan(ColourAt), colour);
    for (int i = 0; i < UserColourCount; ++i)
        storeLe32(out.subspan(UserColoursAt + 4 * size_t(i)), userColours[size_t(i)]);
    // The checksum covers the first 48 bytes with seed 0x5678 and is stored little-endian right
    // after them.
    storeLe16(out.subspan(RecordBytes), checksum16(ChecksumSeed, out.first(RecordBytes)));
    return bytes;
}

std::optional<LightSyncRecord> LightSyncRecord::fromFile(std::span<const uint8_t> bytes) {
    // The length is checked first, so the subspans below stay in range. Field values are not
    // range-checked; an effect above Blink is kept as it is.
    if (bytes.size() != FileBytes ||
        loadLe16(bytes.subspan(RecordBytes)) != checksum16(ChecksumSeed, bytes.first(RecordBytes)))
        return std::nullopt;
    LightSyncRecord record;
    record.effect = bytes[0];
    record.colourMode = bytes[1];
    record.brightness = bytes[2];
    record.speed = bytes[3];
    record.kindMask = loadLe32(bytes.subspan(KindMaskAt));
    record.colour = loadLe32(bytes.subspan(ColourAt));
    for (int i = 0; i < UserColourCount; ++i)
        record.userColours[size_t(i)] = loadLe32(bytes.subspan(UserColoursAt + 4 * size_t(i)));
    return record;
}

} // namespace kovrant
