// Descriptors here are assembled by hand from the HID 1.11 item encoding, never with the
// emulators' DescriptorWriter, so that the writer and the parser check each other.
#include "platform/hid/HidReportDescriptor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace kovrant::platform {
namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the left side by value and appends the right, so each use yields a new descriptor;
// GamingMouse chains four of them in order.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Parameters pair each direction's size with its id list, while HidCaps takes the three sizes
// first and the three id lists after, so this helper reorders them to keep the tables below
// readable.
HidCaps caps(uint16_t page, uint16_t usage, uint16_t in, std::vector<uint8_t> inIds, uint16_t out,
             std::vector<uint8_t> outIds, uint16_t feature, std::vector<uint8_t> featureIds) {
    return {
        page, usage, in, out, feature, std::move(inIds), std::move(outIds), std::move(featureIds)};
}

// Boot protocol mouse: three buttons, five bits of padding, X and Y, inside a pointer
// (physical) collection.
const Bytes BootMouse{0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19,
                      0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02,
                      0x95, 0x01, 0x75, 0x05, 0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15,
                      0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0, 0xC0};

// Boot protocol keyboard: modifiers, reserved byte, six key codes; five LEDs plus padding.
const Bytes BootKeyboard{
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x05, 0x75, 0x01,
    0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06,
    0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0};

// 64 data bytes each way, no report ids.
const Bytes Vendor64{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00,
                     0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01,
                     0x81, 0x02, 0x09, 0x02, 0x95, 0x40, 0x91, 0x02, 0xC0};

// Report 4 carries 63 bytes each way; features 6 (7 bytes) and 0x20 (59 bytes).
const Bytes VendorWithIds{0x06, 0x19, 0xFF, 0x0A, 0x19, 0xFF, 0xA1, 0x01, 0x85, 0x04, 0x15,
                          0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x3F, 0x09, 0x01, 0x81,
                          0x02, 0x09, 0x02, 0x91, 0x02, 0x85, 0x06, 0x95, 0x07, 0x09, 0x03,
                          0xB1, 0x02, 0x85, 0x20, 0x95, 0x3B, 0x09, 0x03, 0xB1, 0x02, 0xC0};

// Report 1: five buttons, padding, 16-bit X/Y, 8-bit wheel (6 bytes).
const Bytes IdMouse{0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x01, 0xA1,
                    0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x05, 0x15, 0x00, 0x25, 0x01,
                    0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x03, 0x81,
                    0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x16, 0x01, 0x80, 0x26,
                    0xFF, 0x7F, 0x75, 0x10, 0x95, 0x02, 0x81, 0x06, 0x09, 0x38, 0x15,
                    0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06, 0xC0, 0xC0};
// Report 2: modifiers and six key codes (7 bytes).
const Bytes IdKeyboard{0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x02, 0x05, 0x07, 0x19,
                       0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08,
                       0x81, 0x02, 0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x26, 0xFF, 0x00,
                       0x19, 0x00, 0x2A, 0xFF, 0x00, 0x81, 0x00, 0xC0};
// Report 3: one 16-bit consumer usage (2 bytes).
const Bytes IdConsumer{0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, 0x19, 0x00, 0x2A, 0x3C, 0x02,
                       0x15, 0x00, 0x26, 0x3C, 0x02, 0x95, 0x01, 0x75, 0x10, 0x81, 0x00, 0xC0};

// The collection's own report 1 (4 bytes) and, between push and pop, report 2 (16 bytes)
// under another usage page; the pop must bring back id 1, the sizes and the vendor page,
// which the second collection inherits.
const Bytes PushPop{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x04,
                    0xA4, 0x85, 0x02, 0x95, 0x10, 0x05, 0x01, 0x81, 0x02, 0xB4, 0x81, 0x02, 0xC0,
                    0x09, 0x02, 0xA1, 0x01, 0x85, 0x03, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0xC0};

// Four-byte usages name their own page; the size-3 code stands for four data bytes.
const Bytes ExtendedUsage{0x06, 0x00, 0xFF, 0x0B, 0x02, 0x00, 0x01, 0x00, 0xA1, 0x01, 0x75,
                          0x08, 0x95, 0x03, 0x81, 0x02, 0xC0, 0x0B, 0x01, 0x00, 0x0C, 0x00,
                          0xA1, 0x01, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};

// A two-byte usage is still on the global page, whatever its value.
const Bytes TwoByteUsage{0x06, 0x72, 0xFF, 0x0A, 0xA1, 0x00, 0xA1, 0x01,
                         0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0};

// Application > logical > physical, each inner one with its own usage; only the
// outer one is an interface, and reports inside the inner ones count towards it.
const Bytes NestedCollections{0x06, 0x00, 0xFF, 0x09, 0x10, 0xA1, 0x01, 0x85, 0x05,
                              0x09, 0x20, 0xA1, 0x02, 0x05, 0x01, 0x09, 0x01, 0xA1,
                              0x00, 0x75, 0x08, 0x95, 0x05, 0x81, 0x02, 0xC0, 0x95,
                              0x02, 0x81, 0x02, 0xC0, 0x95, 0x01, 0x91, 0x02, 0xC0};

// Long items (prefix 0xFE, size, tag, data) carry bytes that would open collections if
// they were read as short items.
const Bytes LongItems{0xFE, 0x03, 0x10, 0xA1, 0x01, 0xA1, 0x05, 0x01, 0x09,
                      0x02, 0xA1, 0x01, 0xFE, 0x00, 0x11, 0x75, 0x08, 0x95,
                      0x02, 0x81, 0x02, 0xFE, 0x02, 0xF0, 0xA1, 0xA1, 0xC0};

// One descriptor and the HidCaps expected for it, one per top-level collection in the order they
// appear.
struct WellFormed {
    const char* name;
    Bytes descriptor;
    std::vector<HidCaps> expected;
};

// Lets googletest print a failing case by its name instead of dumping the byte vector.
void PrintTo(const WellFormed& c, std::ostream* os) {
    *os << c.name;
}

class WellFormedDescriptor : public ::testing::TestWithParam<WellFormed> {};

// A well-formed descriptor must parse without error, match the expected collections exactly and
// report no oddities.
TEST_P(WellFormedDescriptor, YieldsOneCapsPerTopLevelCollection) {
    const HidDescriptorLayout layout = parseReportDescriptor(GetParam().descriptor);
    EXPECT_TRUE(layout.ok()) << layout.error;
    EXPECT_EQ(layout.collections, GetParam().expected);
    EXPECT_THAT(layout.oddities, IsEmpty());
}

// Sizes count one byte for the report id even without ids, and an id list of {0} means the reports
// are unnumbered. Vendor64's 64 data bytes become 65; VendorWithIds' 63 become 64, and its
// features of 7 and 59 bytes give 60, the largest plus one. A direction with no reports has size 0
// and an empty id list. In GamingMouse each collection keeps its own id. The lambda turns names
// into test suffixes, so they must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, WellFormedDescriptor,
    ::testing::Values(
        WellFormed{"BootMouse", BootMouse, {caps(0x01, 0x02, 4, {0}, 0, {}, 0, {})}},
        WellFormed{"BootKeyboard", BootKeyboard, {caps(0x01, 0x06, 9, {0}, 2, {0}, 0, {})}},
        WellFormed{"Vendor64", Vendor64, {caps(0xFF00, 0x01, 65, {0}, 65, {0}, 0, {})}},
        WellFormed{"VendorWithIds",
                   VendorWithIds,
                   {caps(0xFF19, 0xFF19, 64, {4}, 64, {4}, 60, {0x06, 0x20})}},
        WellFormed{"GamingMouse",
                   IdMouse + IdKeyboard + IdConsumer + VendorWithIds,
                   {caps(0x01, 0x02, 7, {1}, 0, {}, 0, {}), caps(0x01, 0x06, 8, {2}, 0, {}, 0, {}),
                    caps(0x0C, 0x01, 3, {3}, 0, {}, 0, {}),
                    caps(0xFF19, 0xFF19, 64, {4}, 64, {4}, 60, {0x06, 0x20})}},
        WellFormed{"PushPop",
                   PushPop,
                   {caps(0xFF00, 0x01, 17, {1, 2}, 0, {}, 0, {}),
                    caps(0xFF00, 0x02, 2, {3}, 0, {}, 0, {})}},
        WellFormed{
            "ExtendedUsage",
            ExtendedUsage,
            {caps(0x01, 0x02, 4, {0}, 0, {}, 0, {}), caps(0x0C, 0x01, 3, {0}, 0, {}, 0, {})}},
        WellFormed{"TwoByteUsage", TwoByteUsage, {caps(0xFF72, 0xA1, 2, {0}, 0, {}, 0, {})}},
        WellFormed{
            "NestedCollections", NestedCollections, {caps(0xFF00, 0x10, 8, {5}, 2, {5}, 0, {})}},
        WellFormed{"LongItems", LongItems, {caps(0x01, 0x02, 3, {0}, 0, {}, 0, {})}}),
    [](const auto& p) { return std::string(p.param.name); });

// A descriptor the parser must reject, named by the rule it breaks.
struct Malformed {
    const char* name;
    Bytes descriptor;
};

void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

class MalformedDescriptor : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedDescriptor, GivesAnErrorAndNoCollections) {
    // The one-second bound makes a parse that loops or recurses without limit fail here, which
    // matters for the PushTooDeep and NestedTooDeep inputs.
    const auto start = std::chrono::steady_clock::now();
    const HidDescriptorLayout layout = parseReportDescriptor(GetParam().descriptor);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(layout.ok());
    // A rejected descriptor yields no collections at all, not the ones parsed before the bad item.
    EXPECT_THAT(layout.collections, IsEmpty());
}

// A prefix whose collection is left open; most malformed cases append their bad item after it so
// the fault lands inside a collection.
const Bytes OpenVendor{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01};

// Concatenates times copies of unit; zero copies give an empty descriptor.
Bytes repeated(const Bytes& unit, size_t times) {
    Bytes result;
    for (size_t i = 0; i < times; ++i)
        result = result + unit;
    return result;
}

// Truncated items cover short, four-byte and long forms at each point where the data runs out, and
// the depth cases grow the input to 1000 and 10000 repetitions so a missing limit shows up as a
// timeout or crash.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, MalformedDescriptor,
    ::testing::Values(
        Malformed{"TruncatedShortItem", OpenVendor + Bytes{0x75}},
        Malformed{"TruncatedFourByteItem", OpenVendor + Bytes{0x97, 0x01, 0x00}},
        Malformed{"LongItemPrefixOnly", Bytes{0xFE}},
        Malformed{"LongItemWithoutTag", Bytes{0xFE, 0x02}},
        Malformed{"TruncatedLongItemData", Bytes{0xFE, 0x05, 0x10, 0x01, 0x02}},
        Malformed{"LongItemSwallowsEndCollection", OpenVendor + Bytes{0xFE, 0x01, 0x10, 0xC0}},
        Malformed{"PopWithoutPush", Bytes{0x05, 0x01, 0xB4}},
        Malformed{"PushTooDeep", repeated({0xA4}, 1000)},
        Malformed{"EndCollectionWithoutCollection", Bytes{0x05, 0x01, 0xC0}},
        Malformed{"EndCollectionOnceTooOften", OpenVendor + Bytes{0xC0, 0xC0}},
        Malformed{"UnclosedCollection", OpenVendor + Bytes{0xA1, 0x00, 0xC0}},
        Malformed{"NestedTooDeep", repeated({0xA1, 0x00}, 10000) + repeated({0xC0}, 10000)},
        Malformed{"ReportIdZero", OpenVendor + Bytes{0x85, 0x00, 0xC0}},
        Malformed{"ReportIdAbove255", OpenVendor + Bytes{0x86, 0x00, 0x01, 0xC0}},
        Malformed{"AbsurdReportCount",
                  OpenVendor + Bytes{0x75, 0x08, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0xC0}},
        Malformed{"AbsurdReportSize",
                  OpenVendor + Bytes{0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x95, 0x01, 0x81, 0x02, 0xC0}},
        Malformed{"ReportLongerThanALengthHolds", OpenVendor + Bytes{0x75, 0x08, 0x96, 0x00, 0x30} +
                                                      repeated({0x81, 0x02}, 6) + Bytes{0xC0}}),
    [](const auto& p) { return std::string(p.param.name); });

// Shapes the kernel takes though a well-made descriptor avoids them: the node keeps its
// collections, read as the kernel reads them, and the oddity is named.
struct Tolerated {
    // Shown as the test suffix.
    const char* name;
    Bytes descriptor;
    // Collections kept despite the oddity, compared exactly.
    std::vector<HidCaps> expected;
    // The exact message expected as the layout's only oddity.
    std::string oddity;
};

void PrintTo(const Tolerated& c, std::ostream* os) {
    *os << c.name;
}

class ToleratedDescriptor : public ::testing::TestWithParam<Tolerated> {};

// Unlike the malformed cases, the layout stays ok and keeps its collections, but exactly one
// oddity must be named.
TEST_P(ToleratedDescriptor, KeepsTheCollectionsAndNamesTheOddity) {
    const HidDescriptorLayout layout = parseReportDescriptor(GetParam().descriptor);
    EXPECT_TRUE(layout.ok()) << layout.error;
    EXPECT_EQ(layout.collections, GetParam().expected);
    EXPECT_THAT(layout.oddities, ElementsAre(GetParam().oddity));
}

// These texts must match the parser's wording verbatim, since ElementsAre compares whole strings.
const std::string Outside = "reports outside any collection left out";
const std::string Mixed = "reports without an id beside numbered ones read as report 0";
// One constant byte of input, as padding.
const Bytes PaddingInput{0x75, 0x08, 0x95, 0x01, 0x81, 0x01};

// Reports outside any collection, whether input, output or feature and before or after the
// collections, are dropped while the collections come out as in the well-formed table; with no
// collection at all the result is empty but still ok. The mixed cases keep {0} for the unnumbered
// collection beside the numbered one in either order, and reports before the first id item join
// report 1's collection as id 0.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ToleratedDescriptor,
    ::testing::Values(Tolerated{"PaddingAfterLastCollection",
                                IdMouse + IdKeyboard + PaddingInput,
                                {caps(0x01, 0x02, 7, {1}, 0, {}, 0, {}),
                                 caps(0x01, 0x06, 8, {2}, 0, {}, 0, {})},
                                Outside},
                      Tolerated{"OutputAfterLastCollection",
                                Vendor64 + Bytes{0x75, 0x08, 0x95, 0x01, 0x91, 0x02},
                                {caps(0xFF00, 0x01, 65, {0}, 65, {0}, 0, {})},
                                Outside},
                      Tolerated{"FeatureBeforeFirstCollection",
                                Bytes{0x75, 0x08, 0x95, 0x01, 0xB1, 0x02} + Vendor64,
                                {caps(0xFF00, 0x01, 65, {0}, 65, {0}, 0, {})},
                                Outside},
                      Tolerated{"InputOutsideAnyCollection", PaddingInput, {}, Outside},
                      Tolerated{"CollectionWithoutIdsBesideNumbered",
                                Vendor64 + IdConsumer,
                                {caps(0xFF00, 0x01, 65, {0}, 65, {0}, 0, {}),
                                 caps(0x0C, 0x01, 3, {3}, 0, {}, 0, {})},
                                Mixed},
                      Tolerated{"NumberedCollectionBeforeOneWithout",
                                Bytes{0xA4} + IdConsumer + Bytes{0xB4} + Vendor64,
                                {caps(0x0C, 0x01, 3, {3}, 0, {}, 0, {}),
                                 caps(0xFF00, 0x01, 65, {0}, 65, {0}, 0, {})},
                                Mixed},
                      Tolerated{"ReportIdAfterReportsWithout",
                                OpenVendor + Bytes{0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x01,
                                                   0x95, 0x03, 0x81, 0x02, 0xC0},
                                {caps(0xFF00, 0x01, 4, {0, 1}, 0, {}, 0, {})},
                                Mixed}),
    [](const auto& p) { return std::string(p.param.name); });

// Vendor64 is 27 bytes, so the extra byte after it sits at offset 27 and the error must say
// "offset 27".
TEST(HidReportDescriptor, ErrorNamesTheOffsetOfTheBadItem) {
    const HidDescriptorLayout layout = parseReportDescriptor(Vendor64 + Bytes{0xC0});
    EXPECT_THAT(layout.error, ::testing::HasSubstr("offset " + std::to_string(Vendor64.size())));
}

// An empty descriptor is not an error; it just declares no collections.
TEST(HidReportDescriptor, EmptyDescriptorHasNoCollections) {
    const HidDescriptorLayout layout = parseReportDescriptor({});
    EXPECT_TRUE(layout.ok());
    EXPECT_THAT(layout.collections, IsEmpty());
}

} // namespace
} // namespace kovrant::platform
