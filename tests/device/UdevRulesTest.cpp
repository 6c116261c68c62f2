/*
 * Reads the udev rules file named by KOVRANT_UDEV_RULES_FILE and checks that every rule tags its
 * node uaccess, that the hidraw rules cover exactly the vendor:product pairs of the identity
 * table, and that the usb rules cover exactly the identities marked usbNodeAccess. readRules
 * splits each line that is not a comment at ", " into KEY OP "VALUE" tokens, and the test compares
 * the collected pairs as sets with pairs formatted by hex4.
 */
#include "device/DeviceIdentities.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kovrant {
namespace {

// One rule line as key -> operator and value, e.g. ATTRS{idVendor} -> ("==", "3938").
using Rule = std::map<std::string, std::pair<std::string, std::string>>;

std::vector<Rule> readRules(const char* path) {
    // A key of capital letters with an optional {name}, then ==, += or =, then a quoted value; the
    // three groups fill a Rule entry.
    static const std::regex pair(R"(^([A-Z]+(?:\{[A-Za-z_]+\})?)(==|\+=|=)\"([^\"]*)\"$)");
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<Rule> rules;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        Rule rule;
        size_t start = 0;
        // The last token has no ", " after it: find returns npos, end becomes the line's size, and
        // start then moves past it, which ends the loop.
        while (start <= line.size()) {
            const size_t end = std::min(line.find(", ", start), line.size());
            const std::string token = line.substr(start, end - start);
            std::smatch m;
            EXPECT_TRUE(std::regex_match(token, m, pair)) << "unreadable: " << token;
            // A token that fails to match is recorded as a failure and then skipped; a repeated
            // key keeps its last value.
            if (!m.empty())
                rule[m[1]] = {m[2], m[3]};
            start = end + 2;
        }
        rules.push_back(std::move(rule));
    }
    return rules;
}

std::string hex4(uint16_t value) {
    char text[5];
    // Five bytes hold four hex digits and the terminator, which is enough for any uint16_t, up to
    // ffff.
    std::snprintf(text, sizeof text, "%04x", value); // as sysfs spells ids
    return text;
}

using Ids = std::set<std::pair<std::string, std::string>>;

TEST(UdevRules, GiveTheSeatUserEveryIdentityAndTheMonitorsUsbNode) {
    Ids hidraw;
    Ids usb;
    for (const Rule& rule : readRules(KOVRANT_UDEV_RULES_FILE)) {
        const auto tag = rule.find("TAG");
        ASSERT_NE(tag, rule.end()) << "a rule without a tag";
        EXPECT_EQ(tag->second, std::make_pair(std::string("+="), std::string("uaccess")));
        // at() throws when a rule has no SUBSYSTEM, and Google Test reports that as a failure of
        // this test.
        const std::string subsystem = rule.at("SUBSYSTEM").second;
        if (subsystem == "hidraw") {
            // The ids live on the USB device above the hidraw node.
            hidraw.insert({rule.at("ATTRS{idVendor}").second, rule.at("ATTRS{idProduct}").second});
        } else {
            ASSERT_EQ(subsystem, "usb");
            EXPECT_EQ(rule.at("ENV{DEVTYPE}").second, "usb_device");
            usb.insert({rule.at("ATTR{idVendor}").second, rule.at("ATTR{idProduct}").second});
        }
    }
    Ids expectedHidraw;
    Ids expectedUsb;
    for (const UsbIdentity& identity : supportedIdentities()) {
        expectedHidraw.insert({hex4(identity.vendorId), hex4(identity.productId)});
        if (identity.usbNodeAccess)
            expectedUsb.insert({hex4(identity.vendorId), hex4(identity.productId)});
    }
    // Set comparison, so the order of rules does not matter and a repeated rule counts once.
    EXPECT_EQ(hidraw, expectedHidraw);
    EXPECT_EQ(usb, expectedUsb);
    EXPECT_FALSE(usb.empty()) << "the monitor's embedded controller needs its USB node";
}

} // namespace
} // namespace kovrant
