/*
 * Checks the built-in function catalogue against hand-copied rows and against rules every entry
 * must keep. Each record is FunctionRecord::Size bytes: the type, the name row, the repeat byte
 * and the item count, then 16-bit items stored low byte first. CatalogueData exposes the records
 * back to back from entry 0, and CatalogueEntry gives one of them as a FunctionRecord; the first
 * test requires both views to agree with the samples. Entries below 4 are empty templates, entries
 * up to FirstPresetMacro are finished functions, and the rest are preset macros whose items follow
 * a letter and digit pattern. The menu tree must offer exactly the finished entries.
 */
#include "macro/FunctionCatalogue.h"

#include "macro/AssignmentMenuTree.h"
#include "macro/AssignmentRecord.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kovrant::functions {
namespace {

using macro::FunctionRecord;

// One catalogue row: its index, its type, name row and repeat byte, and its items in order.
struct SampleRow {
    int entry;
    uint8_t type;
    uint8_t nameRow;
    uint8_t repeat;
    std::vector<uint16_t> items;
};

// Written out by hand from the catalogue's own table, one row of each kind.
const SampleRow Samples[] = {
    {1, 4, 17, 0, {}},
    {2, 2, 18, 0, {}},
    {3, 3, 19, 0, {}},
    {4, 0, 13, 0, {0x2001}},
    {9, 0, 16, 2, {0x2001, 0xC014, 0x6001, 0xC014}},
    {12, 0, 61, 0, {0x2001, 0x6001}},
    {14, 0, 60, 1, {0x2F00}},
    {21, 5, 28, 0, {0x10E9}},
    {23, 6, 36, 0, {0x0100, 0x0006}},
    {33, 7, 49, 0, {0x0100, 0x0009}},
    {37, 7, 50, 1, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x001B, 0xC00A, 0x401B}},
    {38, 7, 51, 1, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x0011, 0xC00A, 0x4011}},
    {53, 9, 174, 1, {0x300B}},
    {58, 7, 77, 1, {}},
    {59, 7, 62, 0, {0x0800}},
    {66, 9, 197, 0, {0x3009}},
    {67, 8, 7, 1, {0x0012, 0x4012, 0x001E, 0x401E}},
    {71, 8, 7, 1, {0x000F, 0x400F, 0x001E, 0x401E}},
    {72, 8, 7, 1, {0x0012, 0x4012, 0x001F, 0x401F}},
    {91, 8, 7, 1, {0x000F, 0x400F, 0x0022, 0x4022}},
};

// Builds the bytes a row should occupy. Entry 4's single item 0x2001, for example, gives count 1
// at byte 3 and bytes 0x01, 0x20 at 4 and 5, with every other byte left zero.
std::array<uint8_t, FunctionRecord::Size> expectedBytes(const SampleRow& row) {
    std::array<uint8_t, FunctionRecord::Size> bytes{};
    bytes[0] = row.type;
    bytes[1] = row.nameRow;
    bytes[2] = row.repeat;
    bytes[3] = uint8_t(row.items.size());
    for (size_t i = 0; i < row.items.size(); ++i) {
        bytes[4 + 2 * i] = uint8_t(row.items[i]);
        bytes[5 + 2 * i] = uint8_t(row.items[i] >> 8);
    }
    return bytes;
}

TEST(FunctionCatalogue, SampledEntriesMatchByteForByteWhereTheTableSaysTheyLie) {
    const auto data = CatalogueData();
    for (const SampleRow& row : Samples) {
        SCOPED_TRACE(row.entry);
        const auto expected = expectedBytes(row);
        const auto stored =
            data.subspan(size_t(row.entry) * FunctionRecord::Size, FunctionRecord::Size);
        // The stored bytes are checked once in the raw table and once through CatalogueEntry, so
        // both views must agree.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), stored.begin()));
        EXPECT_TRUE(std::ranges::equal(CatalogueEntry(row.entry).bytes(), expected));
    }
}

TEST(FunctionCatalogue, MacroTemplateIsTheRecordANewMacroStartsFrom) {
    // 08 07 01 00 and a 10 ms delay in the first slot, outside the count.
    const FunctionRecord& entry = CatalogueEntry(Entry::MacroTemplate);
    const auto bytes = entry.bytes();
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6)),
              (std::vector<uint8_t>{0x08, 0x07, 0x01, 0x00, 0x0A, 0xC0}));
    // Every byte after the delay item must be zero.
    EXPECT_TRUE(std::all_of(bytes.begin() + 6, bytes.end(), [](uint8_t b) { return b == 0; }));
    // A fresh macro's function record must equal this template exactly.
    EXPECT_EQ(entry, macro::AssignmentRecord::newMacro().function());
}

TEST(FunctionCatalogue, InvariantsOfEveryEntry) {
    for (int k = 0; k < CatalogueSize; ++k) {
        SCOPED_TRACE(k);
        const FunctionRecord& entry = CatalogueEntry(k);
        // Asserted first, because a larger count would claim more items than the record has slots.
        ASSERT_LE(entry.itemCount(), FunctionRecord::MaxItems);
        EXPECT_FALSE(entry.repeatAlways());
        // Slots past the count are empty (the macro template's delay aside).
        const size_t firstEmpty = k == Entry::MacroTemplate ? 1 : entry.itemCount();
        for (size_t i = firstEmpty; i < FunctionRecord::MaxItems; ++i)
            ASSERT_EQ(entry.item(i), 0) << "slot " << i;

        if (k < 4) {
            EXPECT_EQ(entry.itemCount(), 0); // templates: a dialog fills them
        } else if (k < Entry::FirstPresetMacro) {
            EXPECT_NE(entry.type(), 8);
            EXPECT_TRUE(entry.itemCount() > 0 || k == Entry::ButtonOff);
            if (entry.type() == uint8_t(macro::FunctionType::DeviceFunction)) {
                EXPECT_TRUE(macro::isDeviceFunction(entry.item(0)));
            }
        } else {
            // n counts presets from the first one. The letter cycles through five codes and the
            // digit advances every five entries; n = 5, for example, gives letter 0x12 and digit
            // 0x1F, the items of sample row 72 when presets start at entry 67.
            const int n = k - Entry::FirstPresetMacro;
            const uint16_t letters[] = {0x12, 0x0E, 0x10, 0x13, 0x0F};
            const uint16_t letter = letters[n % 5];
            const uint16_t digit = uint16_t(0x1E + n / 5);
            EXPECT_EQ(entry.type(), 8);
            EXPECT_EQ(entry.textIndex(), 7);
            EXPECT_EQ(entry.repeatByte(), 1);
            ASSERT_EQ(entry.itemCount(), 4);
            EXPECT_EQ(entry.item(0), letter);
            // Each code is followed by the same code with 0x4000 set.
            EXPECT_EQ(entry.item(1), 0x4000 | letter);
            EXPECT_EQ(entry.item(2), digit);
            EXPECT_EQ(entry.item(3), 0x4000 | digit);
        }
    }
    // Compares addresses: ButtonOffRecord must return the catalogue's own entry 58, not a copy.
    EXPECT_EQ(&ButtonOffRecord(), &CatalogueEntry(58));
    EXPECT_EQ(ButtonOffRecord().textIndex(), ButtonOffNameRow);
}

TEST(FunctionCatalogue, MenuOffersEveryFinishedEntryAndNoPresetMacro) {
    // Leaf catalogue indices go into a set, so an entry offered by several menu leaves counts
    // once.
    std::set<int> tagged;
    for (const MenuNode& node : MenuTree()) {
        if (node.isSubmenu())
            continue;
        tagged.insert(node.catalogueIndex);
        // A leaf is captioned with its function's name, the two macro dialogs aside.
        if (node.entry != MenuEntry::MacroSelect && node.entry != MenuEntry::MacroManagement) {
            EXPECT_EQ(node.captionRow, CatalogueEntry(node.catalogueIndex).textIndex())
                << node.name;
        }
    }
    std::set<int> finished;
    for (int k = 0; k < Entry::FirstPresetMacro; ++k)
        finished.insert(k);
    // Equality means every finished entry from 0 to FirstPresetMacro - 1 is reachable from the
    // menu, and no preset macro or out-of-range index is.
    EXPECT_EQ(tagged, finished);
}

} // namespace
} // namespace kovrant::functions
