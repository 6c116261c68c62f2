/*
 * Tests how MacroStore takes in macros read from a device or from a profile, and how it derives
 * shortcut flags. MergeFromDevice looks up a stored macro by its items alone and rewrites the
 * incoming record's header from it; otherwise it appends the macro under the lowest free "[nnnnn]"
 * name and saves. MergeByName matches by name and items, and adds the macro under a #n suffix when
 * the name already holds other items. The fixture counts refreshRequested signals, and the tests
 * compare the saved file's bytes or a reloaded store to see what reached disk.
 */
#include "MacroTestSupport.h"

#include <gtest/gtest.h>

namespace kovrant::macro::test {
namespace {

// A device record starts with a stale name and all option bits set, so the tests can see the merge
// rewrite the header. byte0 is split into the type (low 7 bits) and the repeat-always flag (bit
// 7), so 0x88 gives type 8 with the flag set.
AssignmentRecord deviceRecord(const FunctionRecord& items, uint8_t byte0, uint8_t repeat) {
    AssignmentRecord record;
    record.setName(u"stale");
    record.setOptions(0xFF);
    record.function() = items;
    record.function().setType(byte0 & 0x7F);
    record.function().setRepeatAlways(byte0 & 0x80);
    record.function().setRepeatByte(repeat);
    return record;
}

class MergeTest : public StoreTest {
protected:
    void SetUp() override {
        // Each refreshRequested emission bumps refreshes_, which every test checks against the
        // number of emissions it expects.
        QObject::connect(&store_, &MacroStore::refreshRequested, [this] { ++refreshes_; });
    }

    const FunctionRecord fire_ = macroFunction(
        {mousePress(MouseLeft), delayItem(30), mouseRelease(MouseLeft), delayItem(30)});
    int refreshes_ = 0;
};

// byte0 and repeat are what the device record carries; repeatCount and mode are the header values
// the merge must derive from them.
struct DeviceHeaderCase {
    const char* name;
    uint8_t byte0;
    uint8_t repeat;
    uint8_t repeatCount;
    LoopMode mode;
};

class MergeFromDeviceHeader : public MergeTest,
                              public ::testing::WithParamInterface<DeviceHeaderCase> {};

TEST_P(MergeFromDeviceHeader, SameItemsMapToOneStoredMacroWhateverRepeatAndType) {
    const DeviceHeaderCase& c = GetParam();
    fill({u"Jump"});
    store_.AddCopy(u"Fire", fire_);
    // Saved first, so the file's bytes can prove that a matching merge writes nothing.
    ASSERT_TRUE(store_.Save());
    const QByteArray file = fileBytes(store_.path());

    AssignmentRecord record = deviceRecord(fire_, c.byte0, c.repeat);
    store_.MergeFromDevice(record);

    AssignmentRecord expected;
    expected.setName(u"Fire");
    expected.setRepeatCount(c.repeatCount);
    expected.setOptions(0x05);
    expected.setFixedDelay(20);
    expected.setLoopMode(c.mode);
    // The incoming header must take the stored macro's name and options, while its repeat count
    // and loop mode come from the device bytes.
    EXPECT_TRUE(std::ranges::equal(record.header(), expected.header()));
    // The function's own repeat byte is left as the device sent it.
    EXPECT_EQ(record.function().repeatByte(), c.repeat);
    EXPECT_EQ(store_.count(), 2);
    EXPECT_EQ(fileBytes(store_.path()), file);
    EXPECT_EQ(refreshes_, 1);
}

// Traced: 0x08 with repeat 5 gives Times and count 5. 0x88 sets the repeat-always bit, so it gives
// Always with count 3, or count 1 when the repeat byte is 0. 0x08 with repeat 0 gives Break and
// count 1. Type 0x02 still matches by items and gives Times with count 9.
INSTANTIATE_TEST_SUITE_P(
    Headers, MergeFromDeviceHeader,
    ::testing::Values(DeviceHeaderCase{"Times", 0x08, 5, 5, LoopMode::Times},
                      DeviceHeaderCase{"Always", 0x88, 3, 3, LoopMode::Always},
                      DeviceHeaderCase{"AlwaysWithoutCount", 0x88, 0, 1, LoopMode::Always},
                      DeviceHeaderCase{"Break", 0x08, 0, 1, LoopMode::Break},
                      DeviceHeaderCase{"OtherType", 0x02, 9, 9, LoopMode::Times}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MergeTest, UnmatchedDeviceMacrosAreStoredAsNumberedNames) {
    fill({u"Jump"});
    AssignmentRecord first = deviceRecord(fire_, 0x08, 4);
    store_.MergeFromDevice(first);
    AssignmentRecord second = deviceRecord(macroFunction({keyPress(0x1A)}), 0x88, 0);
    store_.MergeFromDevice(second);
    AssignmentRecord again = deviceRecord(fire_, 0x08, 1);
    // again has the first macro's items with a different repeat byte, so it maps to the first
    // numbered name instead of a new one.
    store_.MergeFromDevice(again);

    EXPECT_EQ(first.name(), u"[00000]");
    EXPECT_EQ(second.name(), u"[00001]");
    EXPECT_EQ(again.name(), u"[00000]");
    // A fresh store reads the file back, proving the numbered macros were saved; the count of 3 is
    // "Jump" plus the two new ones.
    MacroStore reloaded(store_.path());
    ASSERT_TRUE(reloaded.Load(true));
    ASSERT_EQ(reloaded.count(), 3);
    EXPECT_EQ(reloaded.lines()[1], u"[00000]");
    // The stored macro keeps the device's function record as it was read.
    EXPECT_EQ(reloaded.slot(1).function(), deviceRecord(fire_, 0x08, 4).function());
    // The stored header gets repeat count 1 even though the device record's repeat byte was 4.
    EXPECT_EQ(reloaded.slot(1).repeatCount(), 1);
    // One refresh per merge, including the third one, which matched.
    EXPECT_EQ(refreshes_, 3);
}

TEST_F(MergeTest, NumberedNameSkipsNamesInUse) {
    // Numbered names take the lowest number not in use, here the gap at 1.
    fill({u"[00000]", u"[00002]"});
    AssignmentRecord record = deviceRecord(fire_, 0x08, 1);
    store_.MergeFromDevice(record);
    EXPECT_EQ(record.name(), u"[00001]");
}

TEST_F(MergeTest, DeviceMacroThatFindsNoRoomStaysUnnamed) {
    // MaxMacros identical macros fill the store, so the device macro is neither stored nor named
    // and the count stays at 200.
    for (int i = 0; i < MacroStore::MaxMacros; ++i)
        store_.AddCopy(u"m", macroFunction({keyPress(4)}));
    ASSERT_TRUE(store_.Save());
    AssignmentRecord record = deviceRecord(fire_, 0x08, 1);
    store_.MergeFromDevice(record);
    EXPECT_EQ(record.name(), u"");
    EXPECT_EQ(store_.count(), 200);
}

TEST_F(MergeTest, EmptyRecordsAreLeftAlone) {
    store_.New(u"in memory only");
    // A record with no items is ignored by both merges: the record is unchanged, no macro is
    // added, no file is written (the store was never saved) and no refresh is signalled.
    AssignmentRecord device = deviceRecord(macroFunction({}), 0x08, 1);
    const AssignmentRecord before = device;
    store_.MergeFromDevice(device);
    store_.MergeByName(device);
    EXPECT_EQ(device, before);
    EXPECT_EQ(store_.count(), 1);
    EXPECT_FALSE(QFile::exists(store_.path()));
    EXPECT_EQ(refreshes_, 0);
}

AssignmentRecord profileRecord(std::u16string_view name, const FunctionRecord& items) {
    // Profile macros keep their own options, here repeat count 6 and Break, which the stored copy
    // must match in full.
    AssignmentRecord record = AssignmentRecord::newMacro();
    record.setName(name);
    record.setRepeatCount(6);
    record.setLoopMode(LoopMode::Break);
    record.function() = items;
    return record;
}

TEST_F(MergeTest, ProfileMacroWithANewNameIsAddedWithItsOptions) {
    fill({u"Jump"});
    AssignmentRecord record = profileRecord(u"Fire", fire_);
    store_.MergeByName(record);
    MacroStore reloaded(store_.path());
    ASSERT_TRUE(reloaded.Load(false));
    ASSERT_EQ(reloaded.count(), 2);
    // The added slot equals the incoming record, options included, and the record keeps its name.
    EXPECT_EQ(reloaded.slot(1), record);
    EXPECT_EQ(record.name(), u"Fire");
    EXPECT_EQ(refreshes_, 1);
}

TEST_F(MergeTest, ProfileMacroAlreadyStoredChangesNothing) {
    store_.AddCopy(u"Fire", fire_);
    ASSERT_TRUE(store_.Save());
    const QByteArray file = fileBytes(store_.path());
    AssignmentRecord record = profileRecord(u"Fire", fire_);
    const AssignmentRecord before = record;
    // Same name and same items, so the record, the file bytes and the refresh count all stay
    // unchanged.
    store_.MergeByName(record);
    EXPECT_EQ(record, before);
    EXPECT_EQ(fileBytes(store_.path()), file);
    EXPECT_EQ(refreshes_, 0);
}

// expectedName and expectedCount are the name the record ends up with and the stored count after
// merging a profile macro that holds fire_'s items.
struct ByNameCase {
    const char* name;
    std::vector<std::u16string> stored;
    int sameItemsAt; // the one stored macro with the profile macro's items, -1 for none
    std::u16string incoming;
    std::u16string expectedName;
    int expectedCount;
};

class MergeByNameRules : public MergeTest, public ::testing::WithParamInterface<ByNameCase> {};

TEST_P(MergeByNameRules, NameTakenByOtherItems) {
    const ByNameCase& c = GetParam();
    for (size_t i = 0; i < c.stored.size(); ++i)
        store_.AddCopy(c.stored[i], int(i) == c.sameItemsAt
                                        ? fire_
                                        : macroFunction({keyPress(uint16_t(0x10 + i))}));
    ASSERT_TRUE(store_.Save());
    AssignmentRecord record = profileRecord(c.incoming, fire_);
    store_.MergeByName(record);
    EXPECT_EQ(record.name(), c.expectedName);
    MacroStore reloaded(store_.path());
    ASSERT_TRUE(reloaded.Load(false));
    EXPECT_EQ(reloaded.count(), c.expectedCount);
    const int at = reloaded.FindByName(c.expectedName);
    ASSERT_NE(at, -1);
    // Whatever name is chosen, the slot found under it must hold fire_'s items.
    EXPECT_TRUE(reloaded.slot(at).function().sameItems(fire_));
}

// In SkipsSuffixesWithOtherItems, "Fire" and "Fire#1" hold other items and "Fire#2" holds fire_'s,
// so the merge reuses "Fire#2" and the count stays 4. A taken 15-unit name is cut to 13 units
// before "#1".
INSTANTIATE_TEST_SUITE_P(
    Rules, MergeByNameRules,
    ::testing::Values(
        ByNameCase{"FirstFreeSuffix", {u"Fire"}, -1, u"Fire", u"Fire#1", 2},
        ByNameCase{"SuffixAlreadyHoldsTheItems", {u"Fire", u"Fire#1"}, 1, u"Fire", u"Fire#1", 2},
        ByNameCase{"SkipsSuffixesWithOtherItems",
                   {u"Fire", u"Fire#1", u"x", u"Fire#2"},
                   3,
                   u"Fire",
                   u"Fire#2",
                   4},
        ByNameCase{"FifteenUnitName",
                   {u"ABCDEFGHIJKLMNO"},
                   -1,
                   u"ABCDEFGHIJKLMNO",
                   u"ABCDEFGHIJKLM#1",
                   2}),
    [](const auto& p) { return std::string(p.param.name); });

// Slots 0 and 2 hold nonzero items and slots 1 and 3 hold 0; exactly modifiers 0 and 2 come out
// set, and shortcutNone is cleared.
TEST(RefreshShortcutFlags, FlagsFollowTheModifierSlots) {
    AssignmentRecord record;
    record.setShortcutNone(true);
    record.function().setItems(std::vector<ActionItem>{0x100, 0, 0x2400, 0, 0x06});
    MacroStore::RefreshShortcutFlags(record);
    EXPECT_FALSE(record.shortcutNone());
    EXPECT_EQ((std::array<bool, 4>{record.shortcutModifier(0), record.shortcutModifier(1),
                                   record.shortcutModifier(2), record.shortcutModifier(3)}),
              (std::array<bool, 4>{true, false, true, false}));

    // A record with only three items is left exactly as it was, shortcutNone included.
    AssignmentRecord short3;
    short3.setShortcutNone(true);
    short3.function().setItems(std::vector<ActionItem>{0x100, 0x200, 0x400});
    const AssignmentRecord before = short3;
    MacroStore::RefreshShortcutFlags(short3);
    EXPECT_EQ(short3, before);
}

} // namespace
} // namespace kovrant::macro::test
