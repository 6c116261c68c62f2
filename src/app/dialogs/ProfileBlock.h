#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace kovrant {

class TClassDevice;

// The names and linked programs of a device's five profiles, as the profile manager and
// the main window exchange them: 5424 bytes, little-endian, UTF-16 fields zero-padded.
struct ProfileBlock {
    static constexpr int Profiles = 5;
    static constexpr int NameUnits = 21;
    static constexpr int NameMax = 20;
    static constexpr int PathUnits = 521;
    static constexpr int PathMax = 520;
    static constexpr size_t NamesOffset = 4;
    static constexpr size_t PathsOffset = NamesOffset + Profiles * NameUnits * 2;
    static constexpr size_t Bytes = PathsOffset + Profiles * PathUnits * 2;
    static_assert(Bytes == 5424);

    int32_t selected = 0;
    std::array<std::array<char16_t, NameUnits>, Profiles> names{};
    std::array<std::array<char16_t, PathUnits>, Profiles> paths{};

    std::array<uint8_t, Bytes> toBytes() const;
    // The block of exactly Bytes bytes; a selected index outside 0..4 reads as 0.
    static std::optional<ProfileBlock> fromBytes(std::span<const uint8_t> bytes);

    QString name(int profile) const;
    QString path(int profile) const;
    // Cut to NameMax / PathMax units (never inside a surrogate pair), the rest zeroed.
    void setName(int profile, const QString& text);
    void setPath(int profile, const QString& text);

    // From the device's profile records (names from their headers, linked programs).
    static ProfileBlock fromDevice(TClassDevice& device, int selected);
    // Writes names and paths back into the device's profile records; answers whether
    // every profile had a record to write to.
    bool toDevice(TClassDevice& device) const;

    friend bool operator==(const ProfileBlock&, const ProfileBlock&) = default;
};

} // namespace kovrant
