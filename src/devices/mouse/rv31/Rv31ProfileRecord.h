#pragma once

#include "platform/storage/Checksum16.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kovrant::rv31 {

// The seed of every RV31 checksum: settings blocks, button pages and whole records.
inline constexpr uint16_t ChecksumSeed = 0x4AB3;

inline constexpr int ButtonCount = 8;
inline constexpr int DpiLevelCount = 6;
inline constexpr int RecentColourCount = 9;
inline constexpr int MinDpi = 200;
inline constexpr int MaxDpi = 5000;

// Report-rate codes of the settings block.
enum ReportRate : uint8_t { Rate1000Hz = 1, Rate500Hz = 2, Rate250Hz = 4, Rate125Hz = 8 };

// Lighting effects, bits 0-6 of the lighting mode byte; bit 7 is the random-colour mode.
enum LightEffect : uint8_t {
    EffectStatic = 0,
    EffectBreathing = 1,
    EffectBlink = 2,
    EffectFlashing = 3,
    EffectDpiColour = 4,
};
inline constexpr uint8_t RgbModeBit = 0x80;

// Name rows that decide what the settings block says about the buttons.
inline constexpr uint8_t LeftClickNameRow = 13;
inline constexpr uint8_t SmartKeyNameRow = 78;
inline constexpr uint8_t DpiShiftNameRow = 173;

// Colours are 0x00BBGGRR; the device stores them as three bytes red, green, blue.
constexpr uint32_t colourFromRgb(const uint8_t* rgb) {
    return uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
}
inline void colourToRgb(uint32_t colour, uint8_t* rgb) {
    rgb[0] = uint8_t(colour);
    rgb[1] = uint8_t(colour >> 8);
    rgb[2] = uint8_t(colour >> 16);
}

// One DPI level of the settings block: enabled, DPI code, red, green, blue, spare.
struct DpiLevel {
    static constexpr size_t Size = 6;
    uint8_t* at;

    bool enabled() const { return at[0] != 0; }
    void setEnabled(bool on) { at[0] = on ? 1 : 0; }
    uint8_t code() const { return at[1]; }
    void setCode(uint8_t code) { at[1] = code; }
    uint32_t colour() const { return colourFromRgb(at + 2); }
    void setColour(uint32_t colour) { colourToRgb(colour, at + 2); }
    uint8_t spare() const { return at[5]; }
};

// The 59-byte settings block: one per profile in the record, the payload of the live
// preview (feature 0x20) and one of the five blocks of feature 0x43.
class SettingsBlock {
public:
    static constexpr size_t Size = 59;
    static constexpr size_t ChecksumOffset = 57;
    static constexpr size_t DpiLevelsOffset = 6;
    static constexpr size_t SmartKeyMaskOffset = 45;
    static constexpr size_t SmartKeyDelayOffset = 47;
    static constexpr size_t DpiShiftMaskOffset = 48;
    static constexpr size_t LogoColourOffset = 50;
    static constexpr size_t SideColourOffset = 53;
    static constexpr size_t HandednessOffset = 56;

    explicit SettingsBlock(std::span<uint8_t> bytes)
        : b_(bytes.data()) {}

    std::span<uint8_t, Size> bytes() const { return std::span<uint8_t, Size>(b_, Size); }

    uint8_t reportRate() const { return b_[0]; }
    void setReportRate(uint8_t code) { b_[0] = code; }
    uint8_t dpiLevel() const { return b_[1]; }
    void setDpiLevel(uint8_t level) { b_[1] = level; }

    uint8_t lightMode() const { return b_[2]; }
    void setLightMode(uint8_t mode) { b_[2] = mode; }
    uint8_t lightEffect() const { return b_[2] & 0x7F; }
    void setLightEffect(uint8_t effect) { b_[2] = uint8_t((b_[2] & RgbModeBit) | (effect & 0x7F)); }
    bool rgbMode() const { return b_[2] & RgbModeBit; }
    void setRgbMode(bool on) { b_[2] = uint8_t(on ? b_[2] | RgbModeBit : b_[2] & ~RgbModeBit); }
    uint8_t lightSpeed() const { return b_[3]; }
    void setLightSpeed(uint8_t speed) { b_[3] = speed; }
    uint8_t brightness() const { return b_[4]; }
    void setBrightness(uint8_t value) { b_[4] = value; }
    uint8_t marqueeDirection() const { return b_[5]; }
    void setMarqueeDirection(uint8_t down) { b_[5] = down; }

    DpiLevel level(int j) const {
        return DpiLevel{b_ + DpiLevelsOffset + DpiLevel::Size * size_t(j)};
    }

    uint16_t smartKeyMask() const { return loadLe16(bytes().subspan(SmartKeyMaskOffset, 2)); }
    void setSmartKeyMask(uint16_t mask) { storeLe16(bytes().subspan(SmartKeyMaskOffset, 2), mask); }
    uint8_t smartKeyDelay() const { return b_[SmartKeyDelayOffset]; }
    void setSmartKeyDelay(uint8_t delay) { b_[SmartKeyDelayOffset] = delay; }
    uint16_t dpiShiftMask() const { return loadLe16(bytes().subspan(DpiShiftMaskOffset, 2)); }
    void setDpiShiftMask(uint16_t mask) { storeLe16(bytes().subspan(DpiShiftMaskOffset, 2), mask); }

    uint32_t logoColour() const { return colourFromRgb(b_ + LogoColourOffset); }
    void setLogoColour(uint32_t colour) { colourToRgb(colour, b_ + LogoColourOffset); }
    uint32_t sideColour() const { return colourFromRgb(b_ + SideColourOffset); }
    void setSideColour(uint32_t colour) { colourToRgb(colour, b_ + SideColourOffset); }
    // 0 right hand, 1 left hand.
    uint8_t handedness() const { return b_[HandednessOffset]; }
    void setHandedness(uint8_t value) { b_[HandednessOffset] = value; }

    uint16_t checksum() const { return loadLe16(bytes().subspan(ChecksumOffset, 2)); }
    uint16_t computeChecksum() const {
        return checksum16(ChecksumSeed, bytes().first(ChecksumOffset));
    }
    bool checksumValid() const { return checksum() == computeChecksum(); }
    void updateChecksum() { storeLe16(bytes().subspan(ChecksumOffset, 2), computeChecksum()); }

    // The 59 default bytes, checksum included.
    static const std::array<uint8_t, Size>& defaults();

private:
    uint8_t* b_;
};

// One button page of the device image: the 254-byte function record and its checksum.
class ButtonPage {
public:
    static constexpr size_t Size = 256;
    static constexpr size_t FunctionBytes = 254;

    explicit ButtonPage(std::span<uint8_t> bytes)
        : b_(bytes.data()) {}

    std::span<uint8_t, Size> bytes() const { return std::span<uint8_t, Size>(b_, Size); }
    std::span<uint8_t, FunctionBytes> function() const {
        return std::span<uint8_t, FunctionBytes>(b_, FunctionBytes);
    }
    uint8_t nameRow() const { return b_[1]; }
    uint16_t checksum() const { return loadLe16(bytes().subspan(FunctionBytes, 2)); }
    uint16_t computeChecksum() const { return checksum16(ChecksumSeed, function()); }
    bool checksumValid() const { return checksum() == computeChecksum(); }
    void updateChecksum() { storeLe16(bytes().subspan(FunctionBytes, 2), computeChecksum()); }

private:
    uint8_t* b_;
};

// A colour swatch state: byte 1, the 32-bit signed colour, byte 0.
struct Swatch {
    static constexpr size_t Size = 6;
    uint8_t* at;

    uint32_t colour() const { return loadLe32(std::span<const uint8_t>(at + 1, 4)); }
    void set(uint32_t colour) {
        at[0] = 1;
        storeLe32(std::span<uint8_t>(at + 1, 4), colour);
        at[5] = 0;
    }
};

// One profile of the RV31: 22351 bytes, the exact content of its profile file. A view:
// it names the fields of bytes it does not own.
class ProfileRecord {
public:
    static constexpr size_t Size = 22351;
    static constexpr size_t NameOffset = 0;
    static constexpr size_t NameBytes = 42;
    static constexpr size_t MaxNameUnits = 20;
    static constexpr size_t LinkedProgramOffset = 42;
    static constexpr size_t PathBytes = 1042; // 521 UTF-16 units
    static constexpr size_t AssignmentsOffset = 1084;
    static constexpr size_t AssignmentBytes = 295;
    static constexpr size_t AssignmentHeaderBytes = 41;
    static constexpr size_t LaunchPathsOffset = 3444;
    static constexpr int LaunchPathSlots = 16;
    static constexpr size_t DeviceImageOffset = 20116;
    static constexpr size_t DeviceImageBytes = ButtonCount * ButtonPage::Size;
    static constexpr size_t SettingsOffset = 22164;
    static constexpr size_t PointerSpeedOffset = 22223;
    static constexpr size_t PrecisionOffset = 22227;
    static constexpr size_t DoubleClickOffset = 22228;
    static constexpr size_t WheelLinesOffset = 22232;
    static constexpr size_t PageScrollOffset = 22236;
    static constexpr size_t DpiSwatchesOffset = 22237;
    static constexpr size_t DpiExactOffset = 22273;
    static constexpr size_t LogoSwatchOffset = 22297;
    static constexpr size_t SideSwatchOffset = 22303;
    static constexpr size_t RecentColoursOffset = 22309;
    static constexpr size_t RecentIndexOffset = 22345;
    static constexpr size_t ChecksumOffset = 22349;

    static_assert(AssignmentsOffset + ButtonCount * AssignmentBytes == LaunchPathsOffset);
    static_assert(LaunchPathsOffset + LaunchPathSlots * PathBytes == DeviceImageOffset);
    static_assert(DeviceImageOffset + DeviceImageBytes == SettingsOffset);
    static_assert(SettingsOffset + SettingsBlock::Size == PointerSpeedOffset);
    static_assert(DpiSwatchesOffset + DpiLevelCount * Swatch::Size == DpiExactOffset);
    static_assert(DpiExactOffset + DpiLevelCount * 4 == LogoSwatchOffset);
    static_assert(RecentColoursOffset + RecentColourCount * 4 == RecentIndexOffset);
    static_assert(ChecksumOffset + 2 == Size);

    explicit ProfileRecord(std::span<uint8_t> bytes)
        : b_(bytes.data()) {}

    std::span<uint8_t, Size> bytes() const { return std::span<uint8_t, Size>(b_, Size); }

    std::span<uint8_t, NameBytes> name() const { return bytes().subspan<NameOffset, NameBytes>(); }
    std::span<uint8_t, PathBytes> linkedProgram() const {
        return bytes().subspan<LinkedProgramOffset, PathBytes>();
    }
    // The assignment record (41-byte header, 254-byte function record) of button k.
    std::span<uint8_t, AssignmentBytes> assignment(int k) const {
        return std::span<uint8_t, AssignmentBytes>(
            b_ + AssignmentsOffset + AssignmentBytes * size_t(k), AssignmentBytes);
    }
    std::span<uint8_t, ButtonPage::FunctionBytes> assignedFunction(int k) const {
        return assignment(k).subspan<AssignmentHeaderBytes, ButtonPage::FunctionBytes>();
    }
    std::span<uint8_t, PathBytes> launchPath(int slot) const {
        return std::span<uint8_t, PathBytes>(b_ + LaunchPathsOffset + PathBytes * size_t(slot),
                                             PathBytes);
    }
    std::span<uint8_t, DeviceImageBytes> deviceImage() const {
        return bytes().subspan<DeviceImageOffset, DeviceImageBytes>();
    }
    ButtonPage devicePage(int k) const {
        return ButtonPage(deviceImage().subspan(ButtonPage::Size * size_t(k), ButtonPage::Size));
    }
    SettingsBlock settings() const {
        return SettingsBlock(bytes().subspan<SettingsOffset, SettingsBlock::Size>());
    }

    // The pointer settings that go to the desktop when the profile is written.
    int32_t pointerSpeed() const { return i32(PointerSpeedOffset); }
    void setPointerSpeed(int32_t speed) { setI32(PointerSpeedOffset, speed); }
    bool enhancePrecision() const { return b_[PrecisionOffset] != 0; }
    void setEnhancePrecision(bool on) { b_[PrecisionOffset] = on ? 1 : 0; }
    int32_t doubleClickMs() const { return i32(DoubleClickOffset); }
    void setDoubleClickMs(int32_t ms) { setI32(DoubleClickOffset, ms); }
    int32_t wheelLines() const { return i32(WheelLinesOffset); }
    void setWheelLines(int32_t lines) { setI32(WheelLinesOffset, lines); }
    bool pageScroll() const { return b_[PageScrollOffset] != 0; }
    void setPageScroll(bool on) { b_[PageScrollOffset] = on ? 1 : 0; }

    Swatch dpiSwatch(int j) const {
        return Swatch{b_ + DpiSwatchesOffset + Swatch::Size * size_t(j)};
    }
    // The DPI value typed for level j, kept beside its code.
    int32_t exactDpi(int j) const { return i32(DpiExactOffset + 4 * size_t(j)); }
    void setExactDpi(int j, int32_t dpi) { setI32(DpiExactOffset + 4 * size_t(j), dpi); }
    Swatch logoSwatch() const { return Swatch{b_ + LogoSwatchOffset}; }
    Swatch sideSwatch() const { return Swatch{b_ + SideSwatchOffset}; }
    uint32_t recentColour(int i) const {
        return uint32_t(i32(RecentColoursOffset + 4 * size_t(i)));
    }
    void setRecentColour(int i, uint32_t colour) {
        setI32(RecentColoursOffset + 4 * size_t(i), int32_t(colour));
    }
    int32_t recentIndex() const { return i32(RecentIndexOffset); }
    void setRecentIndex(int32_t index) { setI32(RecentIndexOffset, index); }

    uint16_t checksum() const { return loadLe16(bytes().subspan<ChecksumOffset, 2>()); }
    uint16_t computeChecksum() const {
        return checksum16(ChecksumSeed, bytes().first(ChecksumOffset));
    }
    bool checksumValid() const { return checksum() == computeChecksum(); }
    void updateChecksum() { storeLe16(bytes().subspan<ChecksumOffset, 2>(), computeChecksum()); }

    // Recomputes the settings block's checksum, the button masks of the block and the
    // device image from the assignment records, then the record checksum: what goes to
    // the mouse is what the buttons say.
    void syncDeviceImage();

    // Fills the whole record with the defaults of profile (0..4); the default button
    // functions come from the function catalogue.
    static void fillDefaults(int profile, std::span<uint8_t> record);

private:
    int32_t i32(size_t at) const { return int32_t(loadLe32(bytes().subspan(at, 4))); }
    void setI32(size_t at, int32_t value) { storeLe32(bytes().subspan(at, 4), uint32_t(value)); }

    uint8_t* b_;
};

// DPI codes: a table index (0..8) or a free value (bit 7, hundreds of DPI).
inline constexpr int DpiTableSize = 9;
using DpiTable = std::array<uint16_t, DpiTableSize>;
inline constexpr DpiTable BuiltInDpiTable{200, 400, 800, 1200, 1600, 2400, 3200, 4000, 5000};

// The DPI a code stands for; table is the mouse's own when it has sent one.
int dpiFromCode(uint8_t code, const DpiTable& table);
// The code for a DPI value: with a received table its nearest entry within 50 DPI,
// else (or when none is that near) a free value.
uint8_t codeFromDpi(int dpi, const DpiTable* receivedTable);

// Handedness: the physical button a label (0..7) edits.
int physicalButton(int label, bool leftHanded);

// Trackbar mappings of the sensitivity sub-pages.
int doubleClickFromPosition(int position);
int doubleClickPosition(int ms);
int pointerSpeedFromPosition(int position);
int pointerSpeedPosition(int speed);

} // namespace kovrant::rv31
