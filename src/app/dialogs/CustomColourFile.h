#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace kovrant {

// The user's favourite colours, shared by all devices: "customDefineColor.txt" in the
// configuration folder, one line "Color<letter>=<hex>" per slot A..P. Colours are
// 0x00BBGGRR; Empty (written FFFFFFFF) marks a free slot.
class CustomColourFile {
public:
    static constexpr int SlotCount = 16;
    static constexpr int OfferedSlots = 9;
    static constexpr uint32_t Empty = 0xFFFFFFFF;
    static const char* const FileName;

    CustomColourFile() { Reset(); }

    static QString DefaultPath();
    static uint32_t DefaultColour(int slot);

    // Reads the file; a missing, unreadable or damaged line gives its slot the default,
    // so a bad file never loses the dialog. Answers whether every slot was read as written.
    bool Load(const QString& path);
    // Writes all slots in canonical form, replacing the file only once it is complete.
    bool Save(const QString& path) const;

    void Reset();
    uint32_t Colour(int slot) const;
    // Slots outside 0..15 are ignored.
    void Store(int slot, uint32_t colour);
    // The line written for a slot, e.g. "ColorC=00FFFF".
    QString Line(int slot) const;

    // Parses one line for a slot; false when its key is not that slot's or the value is
    // not a colour.
    static bool ParseLine(const QByteArray& line, int slot, uint32_t* colour);

private:
    std::array<uint32_t, SlotCount> colours_{};
};

} // namespace kovrant
