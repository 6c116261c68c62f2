/*
 * Tests MacroStore::ImportFile on files written by writeMacroFile, using the StoreTest fixture's
 * store. An import keeps the file's name and items but takes its other options from the store's
 * current macro. It picks a free name by cutting the name and adding a #n suffix, and it fills an
 * empty unnamed slot before appending. It returns the new slot's index, or -1 when the file is
 * rejected or the store is full, leaving the store as it was.
 */
#include "MacroTestSupport.h"
#include "macro/MacroFile.h"

#include <gtest/gtest.h>

namespace kovrant::macro::test {
namespace {

class ImportTest : public StoreTest {
protected:
    // A ".macro" file named name, with its own options and items.
    QString exported(std::u16string_view name, const FunctionRecord& function) {
        // The file carries repeat count 77 and loop mode Always, so tests can tell the file's
        // options apart from the current macro's.
        AssignmentRecord record = AssignmentRecord::newMacro();
        record.setName(name);
        record.setRepeatCount(77);
        record.setLoopMode(LoopMode::Always);
        record.function() = function;
        // Every call writes the same in.macro, so a later call replaces the file an earlier one
        // wrote.
        const QString path = filePath(QStringLiteral("in.macro"));
        EXPECT_TRUE(writeMacroFile(path, record));
        return path;
    }

    const FunctionRecord items_ = macroFunction({keyPress(0x2C), delayItem(15), keyRelease(0x2C)});
};

struct UniqueNameCase {
    const char* name;
    std::vector<std::u16string> stored;
    std::u16string imported;
    std::u16string expected;
};

class ImportUniqueName : public ImportTest, public ::testing::WithParamInterface<UniqueNameCase> {};

// The stored names are created first and the import lands in the next slot, so its index equals
// the number stored.
TEST_P(ImportUniqueName, TakesTheFirstFreeSuffix) {
    const UniqueNameCase& c = GetParam();
    for (const std::u16string& name : c.stored)
        store_.New(name);
    const int index = store_.ImportFile(exported(c.imported, items_));
    ASSERT_EQ(index, int(c.stored.size()));
    EXPECT_EQ(store_.slot(index).name(), c.expected);
    // lines() must also show the new name as its last entry.
    EXPECT_EQ(store_.lines().back(), c.expected);
}

// Names are cut so that name plus suffix fits 15 units. A taken 15-unit name keeps 13 units before
// "#1", a two-digit suffix keeps 12 units before "#10", and a 16-unit file name is first cut to 15
// units, which then collides. GapIsFilled shows the search takes the lowest free number, "#1",
// even though "#2" is in use.
INSTANTIATE_TEST_SUITE_P(
    Names, ImportUniqueName,
    ::testing::Values(
        UniqueNameCase{"Free", {u"Jump"}, u"Fire", u"Fire"},
        UniqueNameCase{"IntoEmptyStore", {}, u"Fire", u"Fire"},
        UniqueNameCase{"FireAndFire1Taken", {u"Fire", u"Fire#1"}, u"Fire", u"Fire#2"},
        UniqueNameCase{"GapIsFilled", {u"Fire", u"Fire#2", u"x"}, u"Fire", u"Fire#1"},
        UniqueNameCase{
            "FifteenUnitsTaken", {u"ABCDEFGHIJKLMNO"}, u"ABCDEFGHIJKLMNO", u"ABCDEFGHIJKLM#1"},
        UniqueNameCase{
            "SuffixEqualToTheName", {u"ABCDEFGHIJKLM#1"}, u"ABCDEFGHIJKLM#1", u"ABCDEFGHIJKLM#2"},
        UniqueNameCase{"TwoDigitSuffix",
                       {u"ABCDEFGHIJKLMNO", u"ABCDEFGHIJKLM#1", u"ABCDEFGHIJKLM#2",
                        u"ABCDEFGHIJKLM#3", u"ABCDEFGHIJKLM#4", u"ABCDEFGHIJKLM#5",
                        u"ABCDEFGHIJKLM#6", u"ABCDEFGHIJKLM#7", u"ABCDEFGHIJKLM#8",
                        u"ABCDEFGHIJKLM#9"},
                       u"ABCDEFGHIJKLMNO",
                       u"ABCDEFGHIJKL#10"},
        UniqueNameCase{"SixteenUnitFileNameIsCutFirst",
                       {u"ABCDEFGHIJKLMNO"},
                       u"ABCDEFGHIJKLMNOP",
                       u"ABCDEFGHIJKLM#1"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ImportTest, ImportedMacroTakesTheFileItemsAndTheCurrentOptions) {
    store_.New(u"Jump");
    AssignmentRecord& current = store_.current();
    current.setRepeatCount(3);
    current.setFixedDelay(55);
    // The expected record is the current macro with only its name and items replaced, so the
    // file's 77 and Always must not survive.
    AssignmentRecord expected = current;
    expected.setName(u"Fire");
    expected.function() = items_;

    const int index = store_.ImportFile(exported(u"Fire", items_));
    ASSERT_EQ(index, 1);
    EXPECT_EQ(store_.slot(index), expected);
    // After the import, the current macro is the imported one.
    EXPECT_EQ(store_.current(), expected);
}

TEST_F(ImportTest, ReusesAnEmptyUnnamedMacroWithTheOptionsThatWereCurrent) {
    store_.New(u"Jump");
    store_.New(u"");
    store_.New(u"Run");
    store_.current().setFixedDelay(55);
    // Slot 1 is unnamed and empty, so the import fills it instead of appending, and the count
    // stays 3.
    const int index = store_.ImportFile(exported(u"Fire", items_));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(store_.count(), 3);
    EXPECT_EQ(store_.slot(1).name(), u"Fire");
    // The delay set on the current macro before the import is carried into the reused slot.
    EXPECT_EQ(store_.slot(1).fixedDelay(), 55);
    EXPECT_EQ(store_.slot(1).function(), items_);
}

TEST_F(ImportTest, NeverOverwritesAnUnnamedMacroThatHoldsItems) {
    const FunctionRecord kept = macroFunction({keyPress(0x05)});
    store_.AddCopy(u"", kept);
    // The unnamed slot holds items, so the import appends at slot 1.
    const int index = store_.ImportFile(exported(u"Fire", items_));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(store_.slot(0).function(), kept);
    EXPECT_EQ(store_.slot(0).name(), u"New-00001"); // the import names every unnamed macro
}

TEST_F(ImportTest, UnnamedFileIsStoredWithItsItemsAndNamed) {
    store_.New(u"New-00001");
    // "New-00001" is taken, so the unnamed file receives the next generated name.
    const int index = store_.ImportFile(exported(u"", items_));
    ASSERT_EQ(index, 1);
    EXPECT_EQ(store_.slot(1).function(), items_);
    EXPECT_EQ(store_.slot(1).name(), u"New-00002");
}

TEST_F(ImportTest, RejectedFileOrFullStoreChangesNothing) {
    store_.New(u"Jump");
    const QString path = exported(u"Fire", items_);
    QByteArray data = fileBytes(path);
    // Flipping the low bit of byte 10 makes the file unacceptable to the import, which returns -1
    // and adds nothing.
    data[10] = char(data[10] ^ 1);
    writeFile(path, data);
    EXPECT_EQ(store_.ImportFile(path), -1);
    EXPECT_EQ(store_.count(), 1);

    const QString good = exported(u"Fire", items_);
    // The loop brings the store to MaxMacros entries; importing a valid file then fails, and no
    // macro named Fire appears.
    for (int i = 1; i < MacroStore::MaxMacros; ++i)
        store_.New(u"");
    EXPECT_EQ(store_.ImportFile(good), -1);
    EXPECT_EQ(store_.FindByName(u"Fire"), -1);
}

} // namespace
} // namespace kovrant::macro::test
