/*
 * Converts a device's five profile names and linked-program paths between three forms: the fixed
 * 5424-byte little-endian block, the struct's zero-padded UTF-16 arrays, and the device's profile
 * records. Byte layout is a 4-byte selected index, then five 42-byte name fields from offset 4,
 * then five 1042-byte path fields from offset 214. fromBytes and fromDevice both force an invalid
 * selected index to 0. Text setters cut at a unit limit below the field size, so the last unit of
 * each field stays zero.
 */
#include "ProfileBlock.h"

#include "device/TClassDevice.h"

#include <algorithm>
#include <cstring>

namespace kovrant {

namespace {

template <size_t N>
QString fieldText(const std::array<char16_t, N>& field) {
    // The text ends at the first zero unit, or at the field's end if there is none.
    const auto end = std::find(field.begin(), field.end(), u'\0');
    return QString::fromUtf16(field.data(), qsizetype(end - field.begin()));
}

template <size_t N>
void setField(std::array<char16_t, N>& field, const QString& text, int maxUnits) {
    // Example with NameMax 20: a 22-unit name whose unit 19 is a high surrogate is cut to 19
    // units, not 20, so the pair is dropped whole.
    qsizetype length = std::min<qsizetype>(text.size(), maxUnits);
    // Half a character would be garbage in every later reader.
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    // Zeroing first clears any longer earlier text, so the field is always terminated after the
    // copied units.
    field.fill(u'\0');
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), length, field.begin());
}

// Writes each unit low byte first; u'A' becomes the bytes 0x41, 0x00.
void putUnits(uint8_t* out, std::span<const char16_t> units) {
    for (char16_t u : units) {
        *out++ = uint8_t(u & 0xFF);
        *out++ = uint8_t(u >> 8);
    }
}

// Reads as many units as the span holds, two bytes each, low byte first; the caller must supply 2
// × size bytes.
void getUnits(const uint8_t* in, std::span<char16_t> units) {
    for (char16_t& u : units) {
        u = char16_t(in[0] | in[1] << 8);
        in += 2;
    }
}

bool validProfile(int profile) {
    return profile >= 0 && profile < ProfileBlock::Profiles;
}

} // namespace

// Unset bytes stay zero, because the array is value-initialised before the fields are written.
std::array<uint8_t, ProfileBlock::Bytes> ProfileBlock::toBytes() const {
    std::array<uint8_t, Bytes> bytes{};
    const auto s = uint32_t(selected);
    // The selected index goes out low byte first; 3 becomes 03 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = uint8_t(s >> (8 * i));
    for (int p = 0; p < Profiles; ++p) {
        // Profile p's name starts at 4 + p × 42 and its path at 214 + p × 1042; for p = 4 the path
        // ends at byte 5424.
        putUnits(bytes.data() + NamesOffset + size_t(p) * NameUnits * 2, names[size_t(p)]);
        putUnits(bytes.data() + PathsOffset + size_t(p) * PathUnits * 2, paths[size_t(p)]);
    }
    return bytes;
}

std::optional<ProfileBlock> ProfileBlock::fromBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() != Bytes)
        return std::nullopt;
    ProfileBlock block;
    // Bytes FF FF FF FF read as -1, which validProfile rejects, so selected becomes 0.
    const int32_t selected = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                                     uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    block.selected = validProfile(selected) ? selected : 0;
    for (int p = 0; p < Profiles; ++p) {
        getUnits(bytes.data() + NamesOffset + size_t(p) * NameUnits * 2, block.names[size_t(p)]);
        getUnits(bytes.data() + PathsOffset + size_t(p) * PathUnits * 2, block.paths[size_t(p)]);
    }
    return block;
}

QString ProfileBlock::name(int profile) const {
    // An index outside 0..4 gives an empty string, not an error.
    return validProfile(profile) ? fieldText(names[size_t(profile)]) : QString();
}

QString ProfileBlock::path(int profile) const {
    return validProfile(profile) ? fieldText(paths[size_t(profile)]) : QString();
}

void ProfileBlock::setName(int profile, const QString& text) {
    if (validProfile(profile))
        setField(names[size_t(profile)], text, NameMax);
}

void ProfileBlock::setPath(int profile, const QString& text) {
    if (validProfile(profile))
        setField(paths[size_t(profile)], text, PathMax);
}

// A record whose header or path span is shorter than the field leaves that field all zero, so it
// reads as empty.
ProfileBlock ProfileBlock::fromDevice(TClassDevice& device, int selected) {
    ProfileBlock block;
    block.selected = validProfile(selected) ? selected : 0;
    for (int p = 0; p < Profiles; ++p) {
        std::span<uint8_t> path;
        // The header span is returned and the path span comes back through the out parameter; both
        // are read from their start.
        const std::span<uint8_t> header = device.GetProfileRecord(p, &path);
        if (header.size() >= NameUnits * 2)
            getUnits(header.data(), block.names[size_t(p)]);
        if (path.size() >= PathUnits * 2)
            getUnits(path.data(), block.paths[size_t(p)]);
        // Records may hold more than the dialog shows; keep the fields terminated.
        block.names[size_t(p)][NameMax] = u'\0';
        block.paths[size_t(p)][PathMax] = u'\0';
    }
    return block;
}

bool ProfileBlock::toDevice(TClassDevice& device) const {
    // Continues past a short record, so every profile that has room is still written; the result
    // is false if any one field was skipped.
    bool all = true;
    for (int p = 0; p < Profiles; ++p) {
        std::span<uint8_t> path;
        const std::span<uint8_t> header = device.GetProfileRecord(p, &path);
        // All 21 name units are written, terminator included.
        if (header.size() >= NameUnits * 2)
            putUnits(header.data(), names[size_t(p)]);
        else
            all = false;
        if (path.size() >= PathUnits * 2)
            putUnits(path.data(), paths[size_t(p)]);
        else
            all = false;
    }
    return all;
}

} // namespace kovrant
