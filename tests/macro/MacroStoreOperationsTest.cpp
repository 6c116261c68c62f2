/*
 * Tests the in-memory operations of MacroStore: New, AddCopy, finding, renaming, selecting into
 * the current record, Delete and NameUnnamed. The store keeps numbered slots, a list of name lines
 * shown to the user and one current record used by the editor. ListLog records the list signals in
 * order, so a test can check the whole sequence. Operations that refuse an index or name return -1
 * or false and leave slots and lines unchanged.
 */
#include "MacroTestSupport.h"

#include <gtest/gtest.h>

namespace kovrant::macro::test {
namespace {

// Records every list signal as text, so a test states the whole sequence.
class ListLog {
public:
    // Each handler adds one entry such as "append 0", so the order of the entries is the order of
    // the signals.
    explicit ListLog(MacroStore& store) {
        QObject::connect(&store, &MacroStore::lineAppended,
                         [this](int i) { events.push_back("append " + std::to_string(i)); });
        QObject::connect(&store, &MacroStore::lineChanged,
                         [this](int i) { events.push_back("change " + std::to_string(i)); });
        QObject::connect(&store, &MacroStore::lineRemoved,
                         [this](int i) { events.push_back("remove " + std::to_string(i)); });
        QObject::connect(&store, &MacroStore::listReset, [this] { events.push_back("reset"); });
    }
    std::vector<std::string> events;
};

// New keeps 15 units of the name, appends a list line and sends append then change for the same
// index. The slot is a default macro with that name. The current record becomes the new one, so
// the repeat count of 9 set earlier is gone.
TEST_F(StoreTest, NewAppendsANamedDefaultMacroAndMakesItCurrent) {
    ListLog log(store_);
    store_.current().setRepeatCount(9);
    EXPECT_EQ(store_.New(u"A very long macro name"), 0);
    EXPECT_EQ(store_.New(u""), 1);
    EXPECT_EQ(store_.count(), 2);
    EXPECT_EQ(store_.lines(), (std::vector<std::u16string>{u"A very long mac", u""}));
    AssignmentRecord expected = AssignmentRecord::newMacro();
    expected.setName(u"A very long mac");
    EXPECT_EQ(store_.slot(0), expected);
    EXPECT_EQ(store_.current(), AssignmentRecord::newMacro());
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"append 0", "change 0", "append 1", "change 1"}));
}

// At 200 macros New and AddCopy both return -1 and add nothing. After one Delete there is room
// again, and the new macro lands at index 199.
TEST_F(StoreTest, NewAndAddCopyRefuseAt200Macros) {
    for (int i = 0; i < MacroStore::MaxMacros; ++i)
        ASSERT_EQ(store_.New(u""), i);
    EXPECT_TRUE(store_.isFull());
    EXPECT_EQ(store_.New(u"one more"), -1);
    EXPECT_EQ(store_.AddCopy(u"one more", macroFunction({keyPress(4)})), -1);
    EXPECT_EQ(store_.count(), 200);
    EXPECT_EQ(store_.lines().size(), 200u);
    EXPECT_EQ(store_.Delete(0), 0);
    EXPECT_EQ(store_.New(u"again"), 199);
}

// AddCopy stores a default macro (repeat count 1) with the given name and function. It adds no
// list line and sends no signal, which is why fill in the shared fixture uses it.
TEST_F(StoreTest, AddCopyStoresDefaultsWithNameAndLeavesTheList) {
    ListLog log(store_);
    const FunctionRecord function = macroFunction({keyPress(4), keyRelease(4)});
    EXPECT_EQ(store_.AddCopy(u"Dash", function), 0);
    EXPECT_EQ(store_.slot(0).function(), function);
    EXPECT_EQ(store_.slot(0).repeatCount(), 1);
    EXPECT_EQ(store_.slot(0).name(), u"Dash");
    EXPECT_TRUE(store_.lines().empty());
    EXPECT_TRUE(log.events.empty());
}

// Matching is exact and case-sensitive, and a prefix does not match. An empty name finds the first
// unnamed slot, index 1.
TEST_F(StoreTest, FindByNameIsExactAndFindsTheFirstUnnamed) {
    fill({u"Fire", u"", u"fire", u""});
    EXPECT_EQ(store_.FindByName(u"Fire"), 0);
    EXPECT_EQ(store_.FindByName(u"fire"), 2);
    EXPECT_EQ(store_.FindByName(u"Fir"), -1);
    EXPECT_EQ(store_.FindByName(u""), 1);
}

// Only the items are compared, so a different repeat byte and type still match. A negative start
// acts as 0; start 1 skips slot 0 and finds 2; start 3 equals the count and finds nothing. One
// item against two is no match.
TEST_F(StoreTest, FindByContentStartsAtTheGivenIndex) {
    const FunctionRecord items = macroFunction({keyPress(4), keyRelease(4)});
    store_.AddCopy(u"a", items);
    store_.AddCopy(u"b", macroFunction({keyPress(5)}));
    store_.AddCopy(u"c", items);
    FunctionRecord other = items;
    other.setRepeatByte(50);
    other.setType(2);
    EXPECT_EQ(store_.FindByContent(other, -3), 0);
    EXPECT_EQ(store_.FindByContent(other, 1), 2);
    EXPECT_EQ(store_.FindByContent(other, 3), -1);
    EXPECT_EQ(store_.FindByContent(macroFunction({keyPress(4)}), 0), -1);
}

// With a single macro, index 1 and -1 are no macro, and an empty name is refused for both renames.
// The stored name stays "Fire".
TEST_F(StoreTest, StoreAndRenameRefuseWhatIsNotAMacroOrEmptyNames) {
    fill({u"Fire"});
    EXPECT_FALSE(store_.StoreCurrent(1));
    EXPECT_FALSE(store_.StoreCurrent(-1));
    EXPECT_FALSE(store_.RenameCurrent(0, u""));
    EXPECT_FALSE(store_.RenameSlot(0, u"", false));
    EXPECT_FALSE(store_.RenameSlot(1, u"x", false));
    EXPECT_EQ(store_.slot(0).name(), u"Fire");
}

// RenameSlot cuts to 15 units and updates slot and line; it changes the current record's name only
// when its third argument is true. RenameCurrent copies the whole current record into the slot,
// repeat count 4 included.
TEST_F(StoreTest, RenamesUpdateSlotListAndOptionallyTheCurrentRecord) {
    store_.New(u"Fire");
    store_.New(u"Jump");
    ASSERT_TRUE(store_.RenameSlot(0, u"Rapid fire button", false));
    EXPECT_EQ(store_.slot(0).name(), u"Rapid fire butt");
    EXPECT_EQ(store_.lines()[0], u"Rapid fire butt");
    EXPECT_EQ(store_.current().name(), u"Jump");
    ASSERT_TRUE(store_.RenameSlot(1, u"Hop", true));
    EXPECT_EQ(store_.current().name(), u"Hop");

    store_.current().setRepeatCount(4);
    ASSERT_TRUE(store_.RenameCurrent(1, u"Leap"));
    EXPECT_EQ(store_.slot(1), store_.current());
    EXPECT_EQ(store_.lines()[1], u"Leap");
}

// SelectIntoCurrent takes name and function from the slot, but header bytes from 32 on keep the
// editor's repeat count, options, fixed delay and loop mode. Index -1 resets the current record to
// a default macro.
TEST_F(StoreTest, SelectIntoCurrentKeepsTheEditorOptions) {
    fill({u"Fire"});
    AssignmentRecord& current = store_.current();
    current.setRepeatCount(12);
    current.setOptions(OptionFixedDelay);
    current.setFixedDelay(333);
    current.setLoopMode(LoopMode::Break);
    const AssignmentRecord options = current;

    store_.SelectIntoCurrent(0);
    EXPECT_EQ(current.name(), u"Fire");
    EXPECT_EQ(current.function(), store_.slot(0).function());
    EXPECT_TRUE(std::equal(current.header().begin() + 32, current.header().end(),
                           options.header().begin() + 32));

    store_.SelectIntoCurrent(-1);
    EXPECT_EQ(current, AssignmentRecord::newMacro());
}

// Store size, slot to delete, and the slot Delete must answer as the next selection.
struct DeleteCase {
    const char* name;
    int macros;
    int deleted;
    int selected;
};

class DeleteSelection : public StoreTest, public ::testing::WithParamInterface<DeleteCase> {};

// Later macros move down one slot and the lines shrink with the count. The slot at the old last
// index keeps its old record.
TEST_P(DeleteSelection, MovesFollowingMacrosDownAndAnswersTheNextSelection) {
    const DeleteCase& c = GetParam();
    for (int i = 0; i < c.macros; ++i)
        store_.New(std::u16string(1, char16_t('a' + i)));
    const AssignmentRecord last = store_.slot(c.macros - 1);
    EXPECT_EQ(store_.Delete(c.deleted), c.selected);
    ASSERT_EQ(store_.count(), c.macros - 1);
    std::u16string names;
    for (int i = 0; i < store_.count(); ++i)
        names += store_.slot(i).name();
    std::u16string expected;
    for (int i = 0; i < c.macros; ++i)
        if (i != c.deleted)
            expected += char16_t('a' + i);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(store_.lines().size(), size_t(store_.count()));
    EXPECT_EQ(store_.slot(c.macros - 1), last);
}

// Deleting 1 of 3 selects 1, now the following macro; deleting the last (2) selects 1; deleting
// the first selects 0; deleting the only macro selects -1.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteSelection,
                         ::testing::Values(DeleteCase{"Middle", 3, 1, 1},
                                           DeleteCase{"Last", 3, 2, 1},
                                           DeleteCase{"First", 3, 0, 0},
                                           DeleteCase{"Only", 1, 0, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

// Index 1 past the count and index -1 both answer -1, and the count stays 1.
TEST_F(StoreTest, DeleteOfANonMacroChangesNothing) {
    fill({u"Fire"});
    EXPECT_EQ(store_.Delete(1), -1);
    EXPECT_EQ(store_.Delete(-1), -1);
    EXPECT_EQ(store_.count(), 1);
}

// "New-00002" is taken, so the three unnamed slots get 00001, 00003 and 00004 in slot order. The
// current record takes slot 3's new name. A second call finds nothing unnamed and returns false.
TEST_F(StoreTest, NameUnnamedGivesTheLowestFreeNewNames) {
    store_.New(u"");
    store_.New(u"New-00002");
    store_.New(u"");
    store_.New(u"");
    store_.New(u"Kept");
    EXPECT_TRUE(store_.NameUnnamed(true, 3));
    EXPECT_EQ(store_.lines(), (std::vector<std::u16string>{u"New-00001", u"New-00002", u"New-00003",
                                                           u"New-00004", u"Kept"}));
    EXPECT_EQ(store_.current().name(), u"New-00004");
    EXPECT_FALSE(store_.NameUnnamed(true, 3));
}

// With false only the given slot is named, and it gets the lowest free name, 00001, while slot 0
// stays empty. Index 5 holds no macro, so the call returns false.
TEST_F(StoreTest, NameUnnamedForTheSelectionOnlyLeavesOthersUnnamed) {
    store_.New(u"");
    store_.New(u"");
    EXPECT_TRUE(store_.NameUnnamed(false, 1));
    EXPECT_EQ(store_.slot(0).name(), u"");
    EXPECT_EQ(store_.slot(1).name(), u"New-00001");
    EXPECT_FALSE(store_.NameUnnamed(false, 5));
}

} // namespace
} // namespace kovrant::macro::test
