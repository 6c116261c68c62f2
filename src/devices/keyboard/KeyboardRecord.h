#pragma once

#include "KeyboardModel.h"
#include "devices/FunctionPage.h"
#include "platform/storage/Checksum16.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kovrant::keyboard {

inline constexpr int ModeCount = 12;
inline constexpr int ColourSlotCount = 9;
inline constexpr int CustomMode = 9; // every key its own colour
inline constexpr int MaxDelayCode = 3;
inline constexpr int MaxRateCode = 31;
inline constexpr size_t AssignmentBytes = 295;
inline constexpr size_t PathBytes = 1042; // 521 UTF-16 units

// Colours are 0x00BBGGRR; the keyboard stores them as three bytes red, green, blue.
constexpr uint32_t colourFromRgb(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// Settings byte 2.
enum OptionBits : uint8_t {
    ShiftTabDisabled = 0x01,
    AltTabDisabled = 0x02,
    AltF4Disabled = 0x04,
    WasdExchanged = 0x40,
};

// The polling-rate slider (0 to 200): the report-rate code of a position, and the
// position the slider shows for a stored code (one it does not know shows as 125 Hz).
uint8_t reportRateAt(int position);
int reportRatePosition(uint8_t code);

// What a lighting mode offers on the page.
enum class Direction { None, UpDown, LeftRight, LeftRightSecondSet };
struct ModeRules {
    int nameRow;
    Direction direction;
    int maxPlayTime; // 0: the mode has no play time
};
const ModeRules& modeRules(int mode);

// The 9-byte record of one lighting mode: colour, random flag, direction, speed (0-2),
// brightness (0-3), play time.
struct ModeRecord {
    static constexpr size_t Size = 9;
    uint8_t* at;

    uint32_t colour() const { return colourFromRgb(at[0], at[1], at[2]); }
    void setColour(uint32_t colour);
    bool random() const { return at[3] != 0; }
    void setRandom(bool on) { at[3] = on ? 1 : 0; }
    uint8_t direction() const { return at[4]; }
    void setDirection(uint8_t value) { at[4] = value; }
    uint8_t speed() const { return at[5]; }
    void setSpeed(uint8_t value) { at[5] = value; }
    uint8_t brightness() const { return at[6]; }
    void setBrightness(uint8_t value) { at[6] = value; }
    uint16_t playTime() const { return loadLe16(std::span<const uint8_t>(at + 7, 2)); }
    void setPlayTime(uint16_t value) { storeLe16(std::span<uint8_t>(at + 7, 2), value); }

    // What the page shows of bytes the keyboard or a file may hold out of range: never
    // beyond the controls, the bytes themselves kept until edited.
    uint8_t shownSpeed() const { return at[5] > 2 ? 2 : at[5]; }
    uint8_t shownBrightness() const { return at[6] > 3 ? 3 : at[6]; }
};

// A block of the keyboard's memory that ends in a checksum over the bytes before it.
class SealedBlock {
public:
    uint16_t checksum() const { return loadLe16(std::span<const uint8_t>(b_ + sealed_, 2)); }
    uint16_t computeChecksum() const {
        return checksum16(seed_, std::span<const uint8_t>(b_, sealed_));
    }
    bool checksumValid() const { return checksum() == computeChecksum(); }
    void updateChecksum() { storeLe16(std::span<uint8_t>(b_ + sealed_, 2), computeChecksum()); }

protected:
    SealedBlock(uint8_t* bytes, const KeyboardModel& model, uint16_t seed, size_t sealed)
        : b_(bytes)
        , model_(&model)
        , seed_(seed)
        , sealed_(sealed) {}

    uint8_t* b_;
    const KeyboardModel* model_;

private:
    uint16_t seed_;
    size_t sealed_;
};

// The settings block: the payload of feature 0x14 and one per profile in the record.
class SettingsBlock : public SealedBlock {
public:
    SettingsBlock(std::span<uint8_t> bytes, const KeyboardModel& model, uint16_t seed)
        : SealedBlock(bytes.data(), model, seed, model.settingsChecksummed) {}

    std::span<uint8_t> bytes() const { return {b_, model_->settingsBytes}; }

    bool lightingOn() const { return b_[0] != 0; }
    void setLightingOn(bool on) { b_[0] = on ? 1 : 0; }
    bool windowsKeyDisabled() const { return b_[1] != 0; }
    void setWindowsKeyDisabled(bool on) { b_[1] = on ? 1 : 0; }
    uint8_t options() const { return b_[2]; }
    void setOptions(uint8_t bits) { b_[2] = bits; }
    uint8_t keyMode() const { return b_[3]; }
    void setKeyMode(uint8_t mode) { b_[3] = mode; }
    uint8_t reportRate() const { return b_[4]; }
    void setReportRate(uint8_t code) { b_[4] = code; }
    uint8_t currentMode() const { return b_[5]; }
    void setCurrentMode(uint8_t mode) { b_[5] = mode; }
    // The mode the page works on: a byte out of range shows as mode 0 until edited.
    int shownMode() const { return b_[5] < ModeCount ? b_[5] : 0; }
    ModeRecord mode(int m) const {
        return ModeRecord{b_ + model_->modeRecordsOffset + ModeRecord::Size * size_t(m)};
    }
    ModeRecord current() const { return mode(shownMode()); }
    void setProfileColour(uint32_t colour);
};

// The key colour block: three planes, then a checksum over them.
class ColourBlock : public SealedBlock {
public:
    ColourBlock(std::span<uint8_t> bytes, const KeyboardModel& model, uint16_t seed)
        : SealedBlock(bytes.data(), model, seed, model.planesBytes()) {}

    std::span<uint8_t> bytes() const { return {b_, model_->colourBlockBytes()}; }
    std::span<uint8_t> planes() const { return {b_, model_->planesBytes()}; }
    uint32_t colour(int cell) const;
    void setColour(int cell, uint32_t colour);
};

// One keyboard profile: the exact content of its profile file. A view: it names the
// fields of bytes it does not own, with the model's offsets and the block seed.
class KeyboardRecord {
public:
    KeyboardRecord(std::span<uint8_t> bytes, const KeyboardModel& model, uint16_t blockSeed)
        : b_(bytes.data())
        , model_(&model)
        , seed_(blockSeed) {}

    std::span<uint8_t> bytes() const { return {b_, model_->recordBytes}; }
    const KeyboardModel& model() const { return *model_; }

    std::span<uint8_t> assignment(int slot) const {
        return {b_ + model_->assignmentsOffset + AssignmentBytes * size_t(slot), AssignmentBytes};
    }
    std::span<uint8_t> launchPath(int slot) const {
        return {b_ + model_->launchPathsOffset + PathBytes * size_t(slot), PathBytes};
    }
    std::span<uint8_t> devicePages() const {
        return {b_ + model_->devicePagesOffset, FunctionPage::Size * size_t(model_->keySlots)};
    }
    FunctionPage devicePage(int slot) const {
        return FunctionPage(
            devicePages().subspan(FunctionPage::Size * size_t(slot), FunctionPage::Size), seed_);
    }
    // The function of a key: its assignment's name row 77 ("Button Off") keeps the key's
    // own function.
    uint8_t functionNameRow(int slot) const;
    SettingsBlock settings() const {
        return SettingsBlock({b_ + model_->settingsOffset, model_->settingsBytes}, *model_, seed_);
    }
    ColourBlock colours() const {
        return ColourBlock({b_ + model_->coloursOffset, model_->colourBlockBytes()}, *model_,
                           seed_);
    }

    int32_t repeatDelay() const { return i32(model_->repeatDelayOffset); }
    void setRepeatDelay(int32_t code) { setI32(model_->repeatDelayOffset, code); }
    int32_t repeatRate() const { return i32(model_->repeatRateOffset); }
    void setRepeatRate(int32_t code) { setI32(model_->repeatRateOffset, code); }

    uint32_t colourSlot(int mode, int slot) const {
        return uint32_t(i32(model_->colourSlotsOffset + 4 * size_t(mode * ColourSlotCount + slot)));
    }
    void setColourSlot(int mode, int slot, uint32_t colour) {
        setI32(model_->colourSlotsOffset + 4 * size_t(mode * ColourSlotCount + slot),
               int32_t(colour));
    }
    int32_t selectedSlot(int mode) const {
        return i32(model_->selectedSlotsOffset + 4 * size_t(mode));
    }
    // The slot the page shows chosen: a stored value outside 0..8 shows as 0.
    int shownSelectedSlot(int mode) const;
    void setSelectedSlot(int mode, int32_t slot) {
        setI32(model_->selectedSlotsOffset + 4 * size_t(mode), slot);
    }

    // Recomputes both block checksums and every device page from its assignment record;
    // the store stamps the record checksum on save.
    void syncDeviceImage();

    // The whole record with the model's defaults for profile 0..4.
    static void fillDefaults(const KeyboardModel& model, uint16_t blockSeed, int profile,
                             std::span<uint8_t> record);

private:
    int32_t i32(size_t at) const { return int32_t(loadLe32(bytes().subspan(at, 4))); }
    void setI32(size_t at, int32_t value) { storeLe32(bytes().subspan(at, 4), uint32_t(value)); }

    uint8_t* b_;
    const KeyboardModel* model_;
    uint16_t seed_;
};

} // namespace kovrant::keyboard
