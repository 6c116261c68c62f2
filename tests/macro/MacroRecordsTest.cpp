/*
 * Tests the 16-bit action-item encoding, the byte layout of the 295-byte assignment record, the
 * item rules of the function record, and the builders that fill a function record from mouse, key,
 * shortcut and macro input. Each group of tests builds values through the public helpers and
 * checks either the exact encoded numbers or bytes written through writeTo and read back through
 * fromBytes. The builder tests also check that a refused build leaves its record untouched. The
 * macro tests rely on the order of calls: the loop mode set on the record before buildMacro
 * decides how the repeat byte and the repeat-always flag come out.
 */
#include "macro/AssignmentRecord.h"
#include "macro/FunctionBuilders.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kovrant::macro {
namespace {

// One encoding case: the item a helper built, the 16-bit value it must equal, and the kind and
// class the decoders must report for it.
struct ItemCase {
    const char* name;
    ActionItem item;
    ActionItem expected;
    ItemKind kind;
    ItemClass itemClass;
};

class ActionItemLayout : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ActionItemLayout, EncodesKindClassAndCode) {
    const ItemCase& c = GetParam();
    EXPECT_EQ(c.item, c.expected);
    EXPECT_EQ(itemKind(c.item), c.kind);
    // Class is not defined for delays: 0xC0FA reads class 0 (Keyboard) in bits 12–13, but 0xFFFF
    // reads 3 there, so only the kind is compared.
    if (c.kind != ItemKind::Delay) {
        EXPECT_EQ(itemClass(c.item), c.itemClass);
    }
}

// The cases show the layout: 0x4000 marks a release, bits 12–13 hold the class (0 keyboard, 1
// consumer, 2 mouse, 3 device function) and the low 12 bits hold the code. A delay is 0xC000 plus
// milliseconds in the low 14 bits: 250 gives 0xC0FA, 70000 is cut to 16383 and gives 0xFFFF, and
// -5 becomes 0. Code 0x1004 loses bit 12 and becomes 0x0004.
INSTANTIATE_TEST_SUITE_P(Items, ActionItemLayout,
                         ::testing::Values(ItemCase{"KeyPressA", keyPress(0x04), 0x0004,
                                                    ItemKind::Press, ItemClass::Keyboard},
                                           ItemCase{"KeyReleaseCtrl", keyRelease(0xE0), 0x40E0,
                                                    ItemKind::Release, ItemClass::Keyboard},
                                           ItemCase{"ConsumerPress", consumerPress(0xE9), 0x10E9,
                                                    ItemKind::Press, ItemClass::Consumer},
                                           ItemCase{"ConsumerRelease", consumerRelease(0xE9),
                                                    0x50E9, ItemKind::Release, ItemClass::Consumer},
                                           ItemCase{"MouseWheelDown", mousePress(MouseWheelDown),
                                                    0x2F00, ItemKind::Press, ItemClass::Mouse},
                                           ItemCase{"MouseReleaseRight", mouseRelease(MouseRight),
                                                    0x6002, ItemKind::Release, ItemClass::Mouse},
                                           ItemCase{"DeviceFunction", deviceFunction(0x05), 0x3005,
                                                    ItemKind::Press, ItemClass::DeviceFunction},
                                           ItemCase{"Delay", delayItem(250), 0xC0FA,
                                                    ItemKind::Delay, ItemClass::Keyboard},
                                           ItemCase{"DelayBeyondMaximumIsCut", delayItem(70000),
                                                    0xFFFF, ItemKind::Delay, ItemClass::Keyboard},
                                           ItemCase{"NegativeDelayIsZero", delayItem(-5), 0xC000,
                                                    ItemKind::Delay, ItemClass::Keyboard},
                                           ItemCase{"CodeBeyondTwelveBitsIsMasked",
                                                    keyPress(0x1004), 0x0004, ItemKind::Press,
                                                    ItemClass::Keyboard}),
                         [](const auto& p) { return std::string(p.param.name); });

// releaseOf only adds the release bit, so class and code survive. 16383 is the largest delay and
// comes back from delayMs unchanged.
TEST(ActionItem, ReleaseOfKeepsClassAndCode) {
    EXPECT_EQ(releaseOf(consumerPress(0xE9)), consumerRelease(0xE9));
    EXPECT_EQ(releaseOf(mousePress(MouseMiddle)), mouseRelease(MouseMiddle));
    EXPECT_EQ(delayMs(delayItem(16383)), 16383);
    EXPECT_TRUE(isDeviceFunction(deviceFunction(1)));
    EXPECT_FALSE(isDeviceFunction(mousePress(MouseLeft)));
}

// Every byte of a new macro is zero except these. Byte 34 is the low byte of the fixed delay that
// the next test finds at 34–37, so the default fixed delay is 20. Byte 38 is one of the three
// loop-mode bytes checked at the end of this file.
TEST(AssignmentRecordLayout, NewMacroHasTheDocumentedBytes) {
    std::array<uint8_t, AssignmentRecord::Size> bytes{};
    AssignmentRecord::newMacro().writeTo(bytes);
    std::array<uint8_t, AssignmentRecord::Size> expected{};
    expected[32] = 1;
    expected[33] = 0x05;
    expected[34] = 20;
    expected[38] = 1;
    expected[41] = 0x08;
    expected[42] = 0x07;
    expected[43] = 0x01;
    expected[44] = 0x00;
    expected[45] = 0x0A;
    expected[46] = 0xC0;
    EXPECT_EQ(bytes, expected);
}

// The name is UTF-16 little-endian from byte 0, so 'F' is followed by 0 and 'é', the fifth unit,
// lands at byte 8. The fixed delay is a little-endian int32 at 34–37 (-2 gives FE FF FF FF). Item
// 124, the last slot, fills bytes 293–294, the end of the 295-byte record.
TEST(AssignmentRecordLayout, FieldsRoundTripLittleEndian) {
    AssignmentRecord record;
    record.setName(u"Fire\u00e9");
    record.setFixedDelay(-2);
    record.function().setItem(124, 0xABCD);
    std::array<uint8_t, AssignmentRecord::Size> bytes{};
    record.writeTo(bytes);
    EXPECT_EQ(bytes[0], 'F');
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[8], 0xE9);
    EXPECT_EQ((std::array<uint8_t, 4>{bytes[34], bytes[35], bytes[36], bytes[37]}),
              (std::array<uint8_t, 4>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes[293], 0xCD);
    EXPECT_EQ(bytes[294], 0xAB);
    const AssignmentRecord back = AssignmentRecord::fromBytes(bytes);
    EXPECT_EQ(back, record);
    EXPECT_EQ(back.name(), u"Fire\u00e9");
    EXPECT_EQ(back.fixedDelay(), -2);
}

// setName keeps at most 15 units and zeroes the whole name area first, so after the shorter "Ab"
// bytes 4–31 hold nothing of the 19-unit name.
TEST(AssignmentRecordLayout, NamesAreCutToFifteenUnitsAndClearedBeforehand) {
    AssignmentRecord record;
    record.setName(u"ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(record.name(), u"ABCDEFGHIJKLMNO");
    record.setName(u"Ab");
    EXPECT_EQ(record.name(), u"Ab");
    EXPECT_TRUE(std::all_of(record.header().begin() + 4, record.header().begin() + 32,
                            [](uint8_t b) { return b == 0; }));
}

// fromBytes keeps all 16 units when no zero unit ends the name. Only terminateName cuts it to the
// 15 that setName allows.
TEST(AssignmentRecordLayout, SixteenUnitNameReadsWholeUntilTerminated) {
    std::array<uint8_t, AssignmentRecord::Size> bytes{};
    for (size_t i = 0; i < 16; ++i)
        bytes[2 * i] = uint8_t('a' + i);
    AssignmentRecord record = AssignmentRecord::fromBytes(bytes);
    EXPECT_EQ(record.name().size(), 16u);
    record.terminateName();
    EXPECT_EQ(record.name(), u"abcdefghijklmno");
}

// sameItems ignores type, repeat byte, text index and any slot at or past the item count. It does
// see a changed item inside the count, and a changed count.
TEST(FunctionRecordItems, SameItemsComparesCountAndUsedItemsOnly) {
    FunctionRecord a;
    const std::vector<ActionItem> items{keyPress(4), delayItem(10), keyRelease(4)};
    a.setItems(items);
    FunctionRecord b = a;
    b.setType(2);
    b.setRepeatByte(9);
    b.setTextIndex(3);
    b.setItem(3, 0x1234); // past the count
    EXPECT_TRUE(a.sameItems(b));
    b.setItem(2, keyRelease(5));
    EXPECT_FALSE(a.sameItems(b));
    b = a;
    b.setItemCount(2);
    EXPECT_FALSE(a.sameItems(b));
}

// A stored count of 0xFF is larger than the 125 slots. The comparison stops at the slots, yet it
// still reaches slot 124.
TEST(FunctionRecordItems, OversizedStoredCountDoesNotReadPastTheRecord) {
    FunctionRecord a;
    a.setItemCount(0xFF);
    FunctionRecord b = a;
    EXPECT_TRUE(a.sameItems(b));
    b.setItem(124, 1);
    EXPECT_FALSE(a.sameItems(b));
}

// A refused setItems leaves the record equal to a default one. Exactly 125 items is the limit that
// is accepted.
TEST(FunctionRecordItems, SetItemsRefusesMoreThan125) {
    FunctionRecord record;
    const std::vector<ActionItem> tooMany(126, keyPress(4));
    EXPECT_FALSE(record.setItems(tooMany));
    EXPECT_EQ(record, FunctionRecord());
    EXPECT_TRUE(record.setItems(std::span(tooMany).first(125)));
    EXPECT_EQ(record.itemCount(), 125);
}

// Speed and repeat go into both builders; wait is the delay item expected between press and
// release, and repeatByte is the expected repeat byte.
struct RepeatedPressCase {
    const char* name;
    int speed;
    int repeat;
    ActionItem wait;
    uint8_t repeatByte;
};

class RepeatedPressBuilders : public ::testing::TestWithParam<RepeatedPressCase> {};

// Both builders write press, wait, release, wait, and keep the type and text index the record
// already had (2 and 83 here). The wait is delayItem of speed cut to 0–255, and the repeat byte is
// repeat cut to 0–255.
TEST_P(RepeatedPressBuilders, MouseClickAndKeyShareTheFourItemLayout) {
    const RepeatedPressCase& c = GetParam();
    FunctionRecord mouse;
    mouse.setType(2);
    mouse.setTextIndex(83);
    ASSERT_TRUE(buildMouseClick(mouse, MouseRight, c.speed, c.repeat));
    EXPECT_EQ(mouse.type(), 2);
    EXPECT_EQ(mouse.textIndex(), 83);
    EXPECT_EQ(mouse.itemCount(), 4);
    EXPECT_EQ(mouse.repeatByte(), c.repeatByte);
    const std::array<ActionItem, 4> mouseItems{mouse.item(0), mouse.item(1), mouse.item(2),
                                               mouse.item(3)};
    EXPECT_EQ(mouseItems, (std::array<ActionItem, 4>{0x2002, c.wait, 0x6002, c.wait}));

    FunctionRecord key;
    ASSERT_TRUE(buildKeyRepeat(key, consumerPress(0xE9), c.speed, c.repeat));
    const std::array<ActionItem, 4> keyItems{key.item(0), key.item(1), key.item(2), key.item(3)};
    EXPECT_EQ(keyItems, (std::array<ActionItem, 4>{0x10E9, c.wait, 0x50E9, c.wait}));
    EXPECT_EQ(key.repeatByte(), c.repeatByte);
}

// Speed 30 gives wait 0xC01E; speed 256 is cut to 255, giving 0xC0FF, and repeat 300 becomes 255;
// -1 becomes 0 for both.
INSTANTIATE_TEST_SUITE_P(Limits, RepeatedPressBuilders,
                         ::testing::Values(RepeatedPressCase{"InRange", 30, 5, 0xC01E, 5},
                                           RepeatedPressCase{"SpeedAt255", 255, 0, 0xC0FF, 0},
                                           RepeatedPressCase{"Cut", 256, 300, 0xC0FF, 255},
                                           RepeatedPressCase{"Negative", -1, -1, 0xC000, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// MouseBackward cannot be a click, item 0 cannot be repeated, and a Shortcut with no modifier and
// no key is empty. All three refusals leave the record unchanged.
TEST(FunctionBuilders, RefuseWhatCannotBeAFunction) {
    FunctionRecord record;
    EXPECT_FALSE(buildMouseClick(record, MouseBackward, 10, 1));
    EXPECT_FALSE(buildKeyRepeat(record, 0, 10, 1));
    EXPECT_FALSE(buildShortcut(record, Shortcut{}));
    EXPECT_EQ(record, FunctionRecord());
}

// The four flags fill slots 0–3, a set flag giving 0x100 shifted left by the slot number and a
// clear one giving 0. The key goes in slot 4, the count becomes 5, and the repeat byte of 7 is
// reset to 0.
TEST(FunctionBuilders, ShortcutPutsModifierSlotsBeforeTheKey) {
    FunctionRecord record;
    record.setRepeatByte(7);
    ASSERT_TRUE(buildShortcut(record, Shortcut{true, false, true, false, keyPress(0x06)}));
    EXPECT_EQ(record.itemCount(), 5);
    EXPECT_EQ(record.repeatByte(), 0);
    const std::array<ActionItem, 5> items{record.item(0), record.item(1), record.item(2),
                                          record.item(3), record.item(4)};
    EXPECT_EQ(items, (std::array<ActionItem, 5>{0x100, 0, 0x400, 0, 0x0006}));

    // A lone fourth modifier with key 0 is accepted and rewrites every slot: slot 3 becomes 0x800
    // and slot 4 becomes 0.
    ASSERT_TRUE(buildShortcut(record, Shortcut{false, false, false, true, 0}));
    EXPECT_EQ(record.item(3), 0x800);
    EXPECT_EQ(record.item(4), 0);
}

// Times writes the count into the repeat byte (3). Always sets repeat-always and type 8 but keeps
// the old repeat byte, while the record's repeat count still takes 9. Break writes 0.
TEST(FunctionBuilders, MacroLoopModesMapToRepeatByteAndBit7) {
    AssignmentRecord record = AssignmentRecord::newMacro();
    const std::vector<ActionItem> items{keyPress(4), delayItem(20), keyRelease(4)};

    ASSERT_TRUE(buildMacro(record, items, 3));
    EXPECT_EQ(record.function().repeatByte(), 3);
    EXPECT_FALSE(record.function().repeatAlways());
    EXPECT_EQ(record.repeatCount(), 3);
    EXPECT_EQ(record.function().itemCount(), 3);

    // "Repeat Always" keeps the repeat byte it had before.
    record.setLoopMode(LoopMode::Always);
    ASSERT_TRUE(buildMacro(record, items, 9));
    EXPECT_TRUE(record.function().repeatAlways());
    EXPECT_EQ(record.function().type(), 8);
    EXPECT_EQ(record.function().repeatByte(), 3);
    EXPECT_EQ(record.repeatCount(), 9);

    // Back to "Repeat Times": bit 7 goes, the count is written again.
    record.setLoopMode(LoopMode::Times);
    ASSERT_TRUE(buildMacro(record, items, 9));
    EXPECT_FALSE(record.function().repeatAlways());
    EXPECT_EQ(record.function().repeatByte(), 9);

    record.setLoopMode(LoopMode::Break);
    ASSERT_TRUE(buildMacro(record, items, 9));
    EXPECT_EQ(record.function().repeatByte(), 0);
    EXPECT_FALSE(record.function().repeatAlways());
}

// 126 items are refused before anything is written, so the whole record, header included, equals
// its copy from before the build.
TEST(FunctionBuilders, MacroOfMoreThan125ItemsIsRefused) {
    AssignmentRecord record = AssignmentRecord::newMacro();
    const AssignmentRecord before = record;
    const std::vector<ActionItem> items(126, delayItem(1));
    EXPECT_FALSE(buildMacro(record, items, 2));
    EXPECT_EQ(record, before);
}

// A default record reads as Break. After setLoopMode, exactly one of bytes 38–40 is 1 and the
// other two are 0.
TEST(AssignmentRecordLayout, LoopModeReadsAsTheEditorSavesIt) {
    AssignmentRecord record;
    EXPECT_EQ(record.loopMode(), LoopMode::Break);
    record.setLoopMode(LoopMode::Always);
    EXPECT_EQ(record.loopMode(), LoopMode::Always);
    EXPECT_EQ(record.header()[38] + record.header()[39] + record.header()[40], 1);
}

} // namespace
} // namespace kovrant::macro
