#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kovrant::sim {

// The physical forms a keyboard is built in; a key carries the forms it appears in.
enum KeyForm : uint8_t {
    AnsiForm = 0x01,
    IsoForm = 0x02,   // ANSI plus the key beside the left Shift, the backslash beside Enter
    Abnt2Form = 0x04, // ISO plus the key beside the right Shift and the keypad comma
    AllForms = AnsiForm | IsoForm | Abnt2Form,
};

// One key of the board as the firmware knows it: the key element it answers for in the
// key tables (feature 0x11, 0x1A), its matrix code (column << 3 | row), its key page
// (-1: none) and the forms that carry it. A key that sits elsewhere in another form has
// one entry per position.
struct SimKey {
    uint8_t element;
    uint8_t code;
    int16_t slot;
    uint8_t forms;
};

// A layout the keyboard can report: its index is its place in the model's list.
struct SimLayout {
    const char* name;
    KeyForm form;
};

// What the factory writes into one profile.
struct SimProfileDefaults {
    std::vector<uint8_t> settings;      // the settings block's checksummed bytes
    std::array<uint8_t, 3> litColour{}; // of the lit keys in the key colour block
    std::vector<uint8_t> litCodes;      // matrix codes of the lit keys; the others are off
};

// Everything that tells one keyboard of the family from another: the engine in
// KeyboardEmulator runs any of them. Sizes are in bytes, addresses in the keyboard's
// 32-bit memory space.
struct KeyboardSimModel {
    const char* catalogueName; // the simulator catalogue row with identity and collection
    int profiles = 5;

    // Checksums are 16-bit sums of the bytes, wrapping, each from its own seed.
    uint16_t settingsSeed = 0;
    uint16_t colourSeed = 0;
    uint16_t pageSeed = 0;

    // Settings block (also the payload of feature 0x14).
    size_t settingsBytes = 0;
    size_t settingsChecksumAt = 0;
    size_t lightingOnByte = 0;
    size_t modeByte = 0;
    size_t modeRecordsAt = 0;
    size_t modeRecordBytes = 0;
    int modes = 0;
    uint8_t customMode = 0; // the mode that shows the key colour block

    // Key colour block: three planes (red, green, blue), then the checksum.
    size_t colourPlaneBytes = 0;
    int colourStride = 0; // cell of a matrix code = row x stride + column

    // Factory settings and key colours, profile by profile (checksums added on reset).
    std::vector<SimProfileDefaults> factoryProfiles;

    // Key pages: a function record and its checksum each.
    int keyPages = 0;
    size_t keyPageBytes = 0;
    size_t functionRecordBytes = 0;
    std::vector<uint8_t> factoryFunction; // leading bytes of every page's record, rest zero

    // Memory map: the active-profile word (profile, complement), and per profile p the
    // blocks at p x profileStride + their offset.
    uint32_t activeWordAddress = 0;
    uint32_t profileStride = 0;
    uint32_t settingsOffset = 0;
    uint32_t colourOffset = 0;
    uint32_t keyPagesOffset = 0;
    uint32_t unitBytes = 0; // what feature 0x46 erases and opens

    // Memory reports: data bytes a short (0x44 / 0x45) and a long (0x42 / 0x43) piece
    // carries, and where the read data starts in the answer of 0x44 / 0x42.
    size_t shortPieceBytes = 0;
    size_t longPieceBytes = 0;
    size_t readDataOffset = 0;

    // Layout report (feature 0x10) and the key tables.
    std::array<uint8_t, 2> layoutHead{}; // bytes 0 and 1, which the host does not read
    uint8_t ledRows = 0;
    uint8_t ledColumns = 0;
    uint8_t keyRows = 0;
    uint8_t keyColumns = 0;
    std::vector<SimKey> keys;
    std::vector<SimLayout> layouts; // an index past the list is built as the first layout

    size_t colourBlockBytes() const { return 3 * colourPlaneBytes + 2; }
    size_t keyPagesBytes() const { return size_t(keyPages) * keyPageBytes; }
    uint32_t settingsAddress(int profile) const {
        return uint32_t(profile) * profileStride + settingsOffset;
    }
    uint32_t colourAddress(int profile) const {
        return uint32_t(profile) * profileStride + colourOffset;
    }
    uint32_t keyPagesAddress(int profile) const {
        return uint32_t(profile) * profileStride + keyPagesOffset;
    }
};

} // namespace kovrant::sim
