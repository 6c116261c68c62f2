#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kovrant::keyboard {

// What names a keyboard model to the rest of the program: identity, texts, firmware
// files. Every keyboard shares the rest of the constants (report ids 6 / 5 / 63 / 9,
// category 126, the preset button and the macro editor option).
struct KeyboardIdentity {
    const char* identity; // also the profile format
    const char16_t* modelName;
    uint16_t minFirmwareVersion;
    uint16_t maxFirmwareVersion;
    const char* deviceImagePath; // the fixed picture, or the fallback of per-layout ones
    const char* profileFileTitle;
    const char* firmwareFileTitle;
    const char* firmwareFileMask;
    const char* firmwareFileFormat;
    const char* firmwareFamilyName;
};

// The files of one physical layout, relative to the skin folder.
struct KeyboardLayout {
    const char* name; // "US", "UK", ...
    const char* buttonSkin;
    const char* lightingSkin;
    const char* deviceImage;                        // nullptr where the model's picture is fixed
    std::array<const char*, 3> sensitivityPictures; // normal, hover, pressed
    std::array<const char*, 3> lightingPictures;    // all nullptr where the model has none
};

// A lock key of the LED matrix and the paint bit that keeps its colour on the page.
struct LockKey {
    enum Host : uint8_t { NumLock, CapsLock, ScrollLock, WindowsKeyDisabled };
    uint8_t matrixCode;
    uint8_t paintBit;
    Host shownWhile;
};

// A profile's lighting defaults: the mode it starts in, its colours and which modes
// start with random colours.
struct LightingDefaults {
    uint8_t mode = 0;
    uint32_t colour = 0x0000FF; // 0x00BBGGRR
    bool random = false;
    // The one mode whose random flag differs from `random`, or -1.
    int exceptionMode = -1;
    std::span<const uint8_t> litKeys; // matrix codes lit in the profile colour
};

// When the colour controls of the lighting page are shown.
enum class ColourControlRule { RandomOff, RandomOffOrCustomMode };

// Which cells of the LED frame the mode-11 lit-key test looks at, and for which firmware.
struct LitFrameRule {
    bool retry;                 // false: the first frame is always taken
    uint16_t belowVersion;      // retry only with firmware below this
    bool skipFirstRowAndColumn; // row 0 and column 0 are not examined
};

// Everything that sets one keyboard model apart, as data: one core drives all of them.
struct KeyboardModel {
    KeyboardIdentity identity;
    const char* skinFolder; // "RV62"

    // Counts.
    int keySlots;    // assignable keys, key-slot entries 1..keySlots
    int launchSlots; // launch paths of the record

    // Profile record offsets (the name and linked path lead every record).
    size_t assignmentsOffset;
    size_t launchPathsOffset;
    size_t devicePagesOffset;
    size_t settingsOffset;
    size_t coloursOffset;
    size_t repeatDelayOffset;
    size_t repeatRateOffset;
    size_t colourSlotsOffset;
    size_t selectedSlotsOffset;
    size_t recordBytes;

    // Settings block: its size, the bytes its checksum covers, where the twelve mode
    // records start and where the profile colour sits (0 for none).
    size_t settingsBytes;
    size_t settingsChecksummed;
    size_t modeRecordsOffset;
    size_t profileColourOffset;

    // Key colour block: three planes, cell = row x cellStride + column.
    int cellStride;
    size_t planeBytes;

    // Memory transfers: the largest piece, the data bytes of the small and large
    // reports, the key pages' size (compared in 4096-byte units, the last one shorter),
    // and where the data of a read report starts.
    size_t pieceBytes;
    size_t smallReportData;
    size_t largeReportData;
    size_t keyPagesBytes;
    size_t readDataOffset;

    // Key elements in the order of the key tables, and lighting elements never shown.
    std::span<const std::string_view> keyElements;
    std::span<const std::string_view> hiddenLightingElements;

    // Layouts by reported index; an index without a row uses row 0. The RV62 also clears
    // an index of 8 or more as it reads it (clearReportedIndexFrom); 0 keeps every index.
    std::span<const KeyboardLayout> layouts;
    int clearReportedIndexFrom;

    std::span<const LockKey> lockKeys;
    // The colour of a lit indicator (0x00BBGGRR), or -1: indicators take the colour the
    // keyboard reports, else the mode colour.
    int64_t indicatorColour;
    std::array<uint8_t, 4> keyOpacity;       // by brightness 0..3
    std::array<uint8_t, 4> indicatorOpacity; // by brightness 0..3

    ColourControlRule colourControls;
    LitFrameRule litFrame;
    // The text row of the WASD option's captions: row at layout, else 150.
    struct {
        int layout;
        int row;
    } wasdCaption;
    int wasdCaptionRow(int layoutIndex) const {
        return layoutIndex == wasdCaption.layout ? wasdCaption.row : 150;
    }
    // Whether the lighting editor's play time is stored with the rest of its values.
    bool editorStoresPlayTime;

    // The profile's lighting defaults, profile 0..4.
    LightingDefaults (*lightingDefaults)(int profile);

    // The key colour cell of a matrix code (column c >> 3, row c & 7), or -1 when the
    // code's column lies beyond the block's rows: such a key has no colour of its own.
    int cellOf(uint8_t code) const {
        const int column = code >> 3;
        return column < cellStride ? (code & 7) * cellStride + column : -1;
    }
    size_t colourBlockBytes() const { return 3 * planeBytes + 2; }
    size_t planesBytes() const { return 3 * planeBytes; }
    int keyElementCount() const { return int(keyElements.size()); }
    const KeyboardLayout& layout(int index) const {
        return index >= 0 && size_t(index) < layouts.size() ? layouts[size_t(index)] : layouts[0];
    }
};

} // namespace kovrant::keyboard
