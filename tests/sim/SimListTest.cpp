// The --simulate list as kovrant and kovrantctl take it: models separated by commas, a
// model's settings after its colon up to the next model name.
#include "sim/SimCatalog.h"
#include "sim/rv62/Rv62Emulator.h"
#include "sim/rv84/Rv84Emulator.h"

#include <gtest/gtest.h>

namespace kovrant::sim {
namespace {

// Builds settings with only the layout set and every other field at its default, so an expected
// plug compares equal to what the parser gives for a list that names just a layout.
SimSettings layout(uint8_t index) {
    SimSettings settings;
    settings.layout = index;
    return settings;
}

// A list as typed and the plugs parseSimList must return for it: each plug holds the model's name
// in its upper-case form and the settings collected for it.
struct GoodList {
    const char* list;
    std::vector<SimPlug> plugs;
};

TEST(SimList, ModelsTakeTheSettingsThatFollowThem) {
    SimSettings layout3NoProtocol = layout(3);
    layout3NoProtocol.noProtocol = true;
    SimSettings version;
    version.version = 0x0105;
    // Words after a model, whether after its colon or only after a comma, are its settings until
    // the next word that names a model, so "RV62:layout=3,noprotocol,RV31" gives RV62 two settings
    // and then a bare RV31. Model names match in any case, numbers may be hex ("0x0A" is 10), and
    // empty words from a trailing colon or extra commas are skipped.
    const GoodList cases[] = {
        {"RV31", {{"RV31", {}}}},
        {"rv62", {{"RV62", {}}}},
        {"RV62:layout=3,noprotocol,RV31", {{"RV62", layout3NoProtocol}, {"RV31", {}}}},
        {"RV31,RV62:layout=7", {{"RV31", {}}, {"RV62", layout(7)}}},
        {"RV62,layout=15", {{"RV62", layout(15)}}},
        {"RV62:layout=0x0A", {{"RV62", layout(10)}}},
        {"RV62:layout=1,layout=2", {{"RV62", layout(2)}}}, // the last word wins
        {"RV62:version=0x0105", {{"RV62", version}}},
        {"RV62:layout=1,RV62-BOOT", {{"RV62", layout(1)}, {"RV62-BOOT", {}}}},
        {"RV84,RV84-1:layout=3,RV84-2:layout=1",
         {{"RV84", {}}, {"RV84-1", layout(3)}, {"RV84-2", layout(1)}}},
        {"RV62:", {{"RV62", {}}}},
        {",RV31,,", {{"RV31", {}}}},
    };
    for (const GoodList& c : cases) {
        std::string error;
        // The error text is printed only when a case fails, to show why the parser refused the
        // list.
        EXPECT_EQ(parseSimList(c.list, error), c.plugs) << c.list << ": " << error;
    }
    std::string error;
    // "all" expands to one plug for each model in the catalogue.
    const auto all = parseSimList("all", error);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), simModels().size());
}

// A list the parser must refuse and the exact message it must leave in error.
struct BadList {
    const char* list;
    const char* error;
};

TEST(SimList, AWordThatIsNeitherModelNorSettingFailsNamingIt) {
    // Each message names the model whose words were being read. Layout accepts 0 to 15 only, so
    // 16, a non-number, an empty value and -1 all fail the same way. "RV3l" after RV62 names no
    // model, so it is read as a setting of RV62 and refused as an unknown one. A model with no
    // settings, and "all", refuse any word given to them.
    const BadList cases[] = {
        {"RV62:layout=16", "--simulate RV62: bad value in 'layout=16': layout takes 0 to 15"},
        {"RV62:layout=x", "--simulate RV62: bad value in 'layout=x': layout takes 0 to 15"},
        {"RV62:layout=", "--simulate RV62: bad value in 'layout=': layout takes 0 to 15"},
        {"RV62:layout=-1", "--simulate RV62: bad value in 'layout=-1': layout takes 0 to 15"},
        {"RV62:version=0x10000",
         "--simulate RV62: bad value in 'version=0x10000': version takes 0 to 0xFFFF"},
        {"RV62:lay0ut=3", "--simulate RV62: unknown setting 'lay0ut=3' (settings: layout=0-15, "
                          "noprotocol, version=N)"},
        {"RV62,RV3l", "--simulate RV62: unknown setting 'RV3l' (settings: layout=0-15, "
                      "noprotocol, version=N)"},
        {"RV31:layout=2", "--simulate RV31: takes no settings ('layout=2')"},
        {"RV31,noprotocol", "--simulate RV31: takes no settings ('noprotocol')"},
        {"all:layout=2", "--simulate all: takes no settings ('layout=2')"},
    };
    for (const BadList& c : cases) {
        std::string error;
        // Failure is an empty optional, never a shorter list.
        EXPECT_EQ(parseSimList(c.list, error), std::nullopt) << c.list;
        EXPECT_EQ(error, c.error) << c.list;
    }
    // Unknown models keep the message that lists the known ones.
    for (const char* list : {"XYZ", "XYZ:layout=1", "RV31,foo", "layout=1", "", ","}) {
        // An unknown model, a setting before any model, an empty list and a list of only commas
        // all fail with the message that lists the known models, although ",RV31,," alone is
        // accepted.
        std::string error;
        EXPECT_EQ(parseSimList(list, error), std::nullopt) << list;
        EXPECT_NE(error.find("(known: all, RV31, RV53, RV62"), std::string::npos) << error;
    }
}

// Creating a model with settings hands them to the emulator's constructor; the cast confirms RV62
// builds an Rv62Emulator.
TEST(SimList, SettingsReachTheEmulatorAtCreation) {
    SimSettings settings = layout(4);
    settings.noProtocol = true;
    settings.version = 0x0105;
    const auto device = createSimDevice("RV62", settings);
    const auto* keyboard = dynamic_cast<Rv62Emulator*>(device.get());
    ASSERT_NE(keyboard, nullptr);
    // Byte 6 of the layout report holds the layout shifted left by two: 4 << 2 is 0x10.
    EXPECT_EQ(keyboard->layoutReport()[6], 4 << 2); // no protocol bits
    EXPECT_EQ(keyboard->identity().versionNumber, 0x0105);
    EXPECT_EQ(keyboard->identity().productId, 0x1178);
    // takesSimSettings matches names in any case, and is false for a model that takes no settings.
    EXPECT_TRUE(takesSimSettings("rv62"));
    EXPECT_FALSE(takesSimSettings("RV31"));
}

// All three RV84 names build the same emulator class, each bound to its own model table, compared
// by address, and given its own product id.
TEST(SimList, EachRv84VariantTakesItsSettings) {
    struct Case {
        const char* model;
        const KeyboardSimModel& table;
        uint16_t productId;
    };
    const Case cases[] = {{"RV84", rv84SimModel(), 0x1160},
                          {"rv84-1", rv84v1SimModel(), 0x1227},
                          {"RV84-2", rv84v2SimModel(), 0x1228}};
    SimSettings settings = layout(3);
    settings.version = 0x0103;
    for (const Case& c : cases) {
        const auto device = createSimDevice(c.model, settings);
        const auto* keyboard = dynamic_cast<Rv84Emulator*>(device.get());
        ASSERT_NE(keyboard, nullptr) << c.model;
        EXPECT_EQ(&keyboard->table(), &c.table) << c.model;
        EXPECT_EQ(keyboard->identity().productId, c.productId) << c.model;
        EXPECT_EQ(keyboard->identity().versionNumber, 0x0103) << c.model;
        // With the protocol left on, the layout byte is 0x81 | (3 << 2), which is 0x8D; the shift
        // binds before the OR.
        EXPECT_EQ(keyboard->layoutReport()[6], 0x81 | 3 << 2) << c.model;
        EXPECT_TRUE(takesSimSettings(c.model));
    }
}

} // namespace
} // namespace kovrant::sim
