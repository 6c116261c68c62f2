/*
 * Implements the out-of-line parts of the keyboard record views, plus the tables behind them:
 * slider positions to report-rate codes, per-mode rules, and plane-split key colours.
 * KeyboardRecord, SettingsBlock, ColourBlock and ModeRecord are views over one byte buffer, placed
 * by the model's offsets. fillDefaults zeroes a buffer, lays a record view over it and writes
 * settings, mode records, key colours, assignments, key repeat and colour slots. It calls
 * syncDeviceImage last, so the checksums and device pages cover the final bytes.
 */
#include "KeyboardRecord.h"

#include "device/ProfileStore.h"
#include "macro/FunctionCatalogue.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kovrant::keyboard {

namespace {

// An assignment's function bytes start after this header. syncDeviceImage copies from here,
// fillDefaults writes Button Off here, and functionNameRow reads the byte one past it.
constexpr size_t AssignmentHeaderBytes = 41;

// Indexed by mode number, so the order must match the modes the keyboard stores; entry 9 is
// CustomMode.
constexpr std::array<ModeRules, ModeCount> Modes{{
    {227, Direction::None, 9999},               // Static
    {228, Direction::None, 9999},               // Breathing
    {106, Direction::None, 0},                  // React
    {221, Direction::UpDown, 9999},             // Flashing
    {243, Direction::None, 0},                  // Ripple
    {142, Direction::LeftRightSecondSet, 9999}, // Radar
    {294, Direction::None, 0},                  // Fireworks
    {229, Direction::None, 255},                // Blink
    {242, Direction::LeftRight, 9999},          // Wave
    {295, Direction::None, 9999},               // Custom Setup
    {333, Direction::LeftRight, 9999},          // Concentric Circles
    {334, Direction::None, 9999},               // W Wave
}};

// Red, orange, yellow, green, blue, cyan, magenta, white, none.
constexpr std::array<uint32_t, ColourSlotCount> DefaultSlots{
    0x0000FF, 0x007FFF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF, 0xFFFFFF, 0};

// The first five settings bytes: lighting on, Windows key enabled, no option bits, key mode 1,
// report-rate code 1.
constexpr uint8_t DefaultSettings[] = {1, 0, 0, 1, 1};

} // namespace

// Bands: positions up to 39 give 8, 40..75 give 4, 76..150 give 2, and 151..200 give 1; negative
// positions also give 8.
uint8_t reportRateAt(int position) {
    if (position <= 39)
        return 8;
    if (position <= 75)
        return 4;
    return position > 150 ? 1 : 2;
}

// Each position lies inside its code's band, so reportRateAt(reportRatePosition(c)) == c for 1, 2,
// 4 and 8. For example, 4 gives 52, which falls in 40..75.
int reportRatePosition(uint8_t code) {
    switch (code) {
    case 1:
        return 200;
    case 2:
        return 101;
    case 4:
        return 52;
    default:
        return 26;
    }
}

// Out-of-range modes are clamped, so -1 gets Static's rules and 15 gets W Wave's.
const ModeRules& modeRules(int mode) {
    return Modes[size_t(std::clamp(mode, 0, ModeCount - 1))];
}

// Low byte first: 0x00BBGGRR is stored as red, green, blue, and the top byte is dropped.
void ModeRecord::setColour(uint32_t colour) {
    at[0] = uint8_t(colour);
    at[1] = uint8_t(colour >> 8);
    at[2] = uint8_t(colour >> 16);
}

// An offset of 0 means the model has no profile-colour field, so nothing is written.
void SettingsBlock::setProfileColour(uint32_t colour) {
    if (model_->profileColourOffset != 0)
        ModeRecord{b_ + model_->profileColourOffset}.setColour(colour);
}

// Red, green and blue are separate planes of planeBytes each. With planeBytes 128, cell 5 reads
// bytes 5, 133 and 261.
uint32_t ColourBlock::colour(int cell) const {
    const size_t plane = model_->planeBytes;
    return colourFromRgb(b_[cell], b_[plane + size_t(cell)], b_[2 * plane + size_t(cell)]);
}

void ColourBlock::setColour(int cell, uint32_t colour) {
    const size_t plane = model_->planeBytes;
    b_[cell] = uint8_t(colour);
    b_[plane + size_t(cell)] = uint8_t(colour >> 8);
    b_[2 * plane + size_t(cell)] = uint8_t(colour >> 16);
}

uint8_t KeyboardRecord::functionNameRow(int slot) const {
    return assignment(slot)[AssignmentHeaderBytes + 1];
}

int KeyboardRecord::shownSelectedSlot(int mode) const {
    const int32_t slot = selectedSlot(mode);
    return slot >= 0 && slot < ColourSlotCount ? int(slot) : 0;
}

void KeyboardRecord::syncDeviceImage() {
    settings().updateChecksum();
    colours().updateChecksum();
    // Each device page takes FunctionBytes bytes starting right after its assignment's header.
    for (int k = 0; k < model_->keySlots; ++k)
        devicePage(k).setFunction(
            assignment(k).subspan(AssignmentHeaderBytes, FunctionPage::FunctionBytes));
}

void KeyboardRecord::fillDefaults(const KeyboardModel& model, uint16_t blockSeed, int profile,
                                  std::span<uint8_t> bytes) {
    // Bytes that nothing below writes stay zero; the generic defaults are then overwritten by the
    // model-specific fields.
    std::fill(bytes.begin(), bytes.end(), 0);
    ProfileStore::fillGenericDefaults(profile, bytes);
    KeyboardRecord record(bytes, model, blockSeed);
    const LightingDefaults lighting = model.lightingDefaults(profile);

    SettingsBlock settings = record.settings();
    // These bytes come before the current-mode byte, so setCurrentMode below is not undone.
    std::copy(std::begin(DefaultSettings), std::end(DefaultSettings), settings.bytes().begin());
    settings.setCurrentMode(lighting.mode);
    settings.setProfileColour(lighting.colour);
    for (int m = 0; m < ModeCount; ++m) {
        ModeRecord mode = settings.mode(m);
        mode.setColour(lighting.colour);
        // Only the model's exception mode gets the opposite random flag.
        mode.setRandom(m == lighting.exceptionMode ? !lighting.random : lighting.random);
        mode.setSpeed(1);
        mode.setBrightness(3);
    }

    ColourBlock colours = record.colours();
    for (uint8_t code : lighting.litKeys) {
        // Key codes the model has no cell for (cellOf below 0) are skipped.
        if (const int cell = model.cellOf(code); cell >= 0)
            colours.setColour(cell, lighting.colour);
    }

    // Every key gets Button Off, so each keeps its own function.
    const auto off = functions::ButtonOffRecord().bytes();
    for (int k = 0; k < model.keySlots; ++k)
        std::memcpy(record.assignment(k).data() + AssignmentHeaderBytes, off.data(), off.size());
    record.setRepeatDelay(1);
    record.setRepeatRate(MaxRateCode);
    for (int m = 0; m < ModeCount; ++m)
        for (int s = 0; s < ColourSlotCount; ++s)
            record.setColourSlot(m, s, DefaultSlots[size_t(s)]);
    // Runs last so the checksums and device pages include everything written above.
    record.syncDeviceImage();
}

} // namespace kovrant::keyboard
