/*
 * Builds the 92-entry preset table as one byte image at compile time, from the written rows and
 * from 25 generated preset macros, then wraps each 254-byte slice in a FunctionRecord on first
 * use. The records live in one function-local static array, so the references handed out stay
 * valid for the whole run and CatalogueIndexOf can recognise them by address. CatalogueData
 * exposes the same image as raw bytes, with entry k at 254 * k.
 */
#include "FunctionCatalogue.h"

#include <array>
#include <initializer_list>

namespace kovrant::functions {

namespace {

using macro::FunctionRecord;

// One finished entry: the type byte, the name row (byte 1), the repeat byte and the items, whose
// count putRecord writes into byte 3.
struct Row {
    uint8_t type;
    uint8_t nameRow;
    uint8_t repeat;
    std::initializer_list<uint16_t> items;
};

// Entries 0..66. Entry 0 is written separately: its first item slot holds a delay
// outside the count.
constexpr Row FinishedRows[] = {
    {8, 7, 1, {}},
    {4, 17, 0, {}},
    {2, 18, 0, {}},
    {3, 19, 0, {}},
    {0, 13, 0, {0x2001}},
    {0, 14, 0, {0x2002}},
    {0, 15, 0, {0x2004}},
    {0, 20, 0, {0x2008}},
    {0, 21, 0, {0x2010}},
    {0, 16, 2, {0x2001, 0xC014, 0x6001, 0xC014}},
    {0, 57, 0, {0x2080}},
    {0, 58, 0, {0x2040}},
    {0, 61, 0, {0x2001, 0x6001}},
    {0, 59, 1, {0x2100}},
    {0, 60, 1, {0x2F00}},
    {5, 22, 0, {0x1183}},
    {5, 23, 0, {0x10B6}},
    {5, 24, 0, {0x10B5}},
    {5, 25, 0, {0x10CD}},
    {5, 26, 0, {0x10B7}},
    {5, 27, 0, {0x10E2}},
    {5, 28, 0, {0x10E9}},
    {5, 29, 0, {0x10EA}},
    {6, 36, 0, {0x0100, 0x0006}},
    {6, 37, 0, {0x0100, 0x001B}},
    {6, 38, 0, {0x0100, 0x0011}},
    {6, 39, 0, {0x0100, 0x0012}},
    {6, 40, 0, {0x0100, 0x0019}},
    {6, 41, 0, {0x0100, 0x0013}},
    {6, 42, 0, {0x0100, 0x001C}},
    {6, 43, 0, {0x0100, 0x0016}},
    {6, 44, 0, {0x0100, 0x0004}},
    {6, 45, 0, {0x0100, 0x001D}},
    {7, 49, 0, {0x0100, 0x0009}},
    {7, 46, 0, {0x1194}},
    {7, 47, 0, {0x1223}},
    {7, 48, 1, {0x0400, 0x003D, 0xC00A, 0x403D, 0x4400}},
    {7, 50, 1, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x001B, 0xC00A, 0x401B}},
    {7, 51, 1, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x0011, 0xC00A, 0x4011}},
    {7, 52, 0, {0x0800, 0x0007}},
    {7, 53, 0, {0x0800, 0x0015}},
    {7, 63, 0, {0x1192}},
    {7, 64, 0, {0x118A}},
    {7, 65, 0, {0x122A}},
    {7, 66, 0, {0x1225}},
    {7, 67, 0, {0x1224}},
    {7, 68, 0, {0x1226}},
    {7, 69, 0, {0x1227}},
    {7, 70, 0, {0x1221}},
    {9, 30, 1, {0x3004}},
    {9, 31, 1, {0x3005}},
    {9, 32, 1, {0x3006}},
    {9, 173, 1, {0x300A}},
    {9, 174, 1, {0x300B}},
    {9, 33, 1, {0x3001}},
    {9, 34, 1, {0x3002}},
    {9, 35, 1, {0x3003}},
    {9, 56, 1, {0x3007}},
    {7, 77, 1, {}},
    {7, 62, 0, {0x0800}},
    {9, 71, 1, {0x30C0}},
    {9, 73, 1, {0x30C1}},
    {9, 74, 1, {0x30C2}},
    {9, 75, 1, {0x30C3}},
    {9, 76, 1, {0x3080}},
    {9, 78, 1, {0x3008}},
    {9, 197, 0, {0x3009}},
};
// Ties the row table to Entry::FirstPresetMacro, so adding or dropping a row without moving the
// preset macros fails to compile.
static_assert(std::size(FinishedRows) == Entry::FirstPresetMacro);

// The preset macros press and release a letter, then a digit: for each digit in turn,
// the five letters in this order.
constexpr uint16_t PresetLetters[] = {0x12, 0x0E, 0x10, 0x13, 0x0F};
constexpr uint16_t FirstPresetDigit = 0x1E;
// 67 rows plus 5 digits times 5 letters gives the 92 entries.
static_assert(std::size(FinishedRows) + 5 * std::size(PresetLetters) == CatalogueSize);

// Little-endian: 0xC00A is stored as 0x0A, then 0xC0.
constexpr void put16(std::array<uint8_t, CatalogueBytes>& data, size_t at, uint16_t value) {
    data[at] = uint8_t(value);
    data[at + 1] = uint8_t(value >> 8);
}

// An entry starts at index * 254, so entry 4 begins at byte 1016; its items start at byte 4 of the
// entry, and the slots past the list stay zero from the zeroed image.
constexpr void putRecord(std::array<uint8_t, CatalogueBytes>& data, int index, uint8_t type,
                         uint8_t nameRow, uint8_t repeat, std::initializer_list<uint16_t> items) {
    const size_t at = size_t(index) * FunctionRecord::Size;
    data[at] = type;
    data[at + 1] = nameRow;
    data[at + 2] = repeat;
    data[at + 3] = uint8_t(items.size());
    size_t slot = at + 4;
    for (uint16_t item : items) {
        put16(data, slot, item);
        slot += 2;
    }
}

constexpr std::array<uint8_t, CatalogueBytes> buildCatalogue() {
    std::array<uint8_t, CatalogueBytes> data{};
    int index = 0;
    for (const Row& row : FinishedRows)
        putRecord(data, index++, row.type, row.nameRow, row.repeat, row.items);
    // The macro template's 10 ms delay, kept past its empty count so that records made
    // from it compare byte for byte with those already stored.
    put16(data, 4, 0xC00A);
    // Digits are the outer loop and letters the inner one. Entry 67 holds 0x12, 0x4012, 0x1E,
    // 0x401E, entry 68 holds the same with 0x0E, and entry 72 is the first with digit 0x1F.
    for (uint16_t digit = FirstPresetDigit; digit < FirstPresetDigit + 5; ++digit)
        for (uint16_t letter : PresetLetters)
            putRecord(data, index++, 8, 7, 1,
                      {letter, uint16_t(0x4000 | letter), digit, uint16_t(0x4000 | digit)});
    return data;
}

// Computed by the compiler, so the image needs no start-up work and CatalogueData hands out static
// storage.
constexpr std::array<uint8_t, CatalogueBytes> Data = buildCatalogue();

const std::array<FunctionRecord, CatalogueSize>& records() {
    // Initialised once, on the first call; fromBytes copies each slice, so the array holds its own
    // bytes apart from Data.
    static const std::array<FunctionRecord, CatalogueSize> all = [] {
        std::array<FunctionRecord, CatalogueSize> out;
        for (int i = 0; i < CatalogueSize; ++i)
            out[size_t(i)] =
                FunctionRecord::fromBytes(std::span(Data)
                                              .subspan(size_t(i) * FunctionRecord::Size)
                                              .first<FunctionRecord::Size>());
        return out;
    }();
    return all;
}

} // namespace

std::span<const uint8_t, CatalogueBytes> CatalogueData() {
    return Data;
}

const FunctionRecord& CatalogueEntry(int index) {
    // at() throws std::out_of_range for an index outside 0..91 instead of reading past the table.
    return records().at(size_t(index));
}

// Compares addresses, not bytes: a copy of a catalogue record with equal bytes, or a null pointer,
// answers -1.
int CatalogueIndexOf(const FunctionRecord* record) {
    const auto& all = records();
    for (size_t i = 0; i < all.size(); ++i)
        if (&all[i] == record)
            return int(i);
    return -1;
}

// Entry 58's row has name row 77 (ButtonOffNameRow) and no items.
const FunctionRecord& ButtonOffRecord() {
    return CatalogueEntry(Entry::ButtonOff);
}

} // namespace kovrant::functions
