// What every device object answers without a device: its constants, its texts, and the
// selections that only store an index.
#include "FakeDeviceHost.h"
#include "app/DeviceFactory.h"
#include "device/DeviceTexts.h"
#include "device/TClassDevice.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace kovrant::test {
namespace {

class DeviceInterface : public ::testing::Test {
protected:
    FakeDeviceHost host{std::make_unique<SteadyClock>()};
    TClassDevice20XB3 rv31{host};
};

TEST_F(DeviceInterface, ProfileOutsideZeroToFourLeavesTheShownOne) {
    EXPECT_EQ(rv31.SelectProfile(3), 3);
    for (const int index : {5, -1, 100}) {
        EXPECT_EQ(rv31.SelectProfile(index), 3) << index;
        EXPECT_EQ(rv31.ShownProfile, 3) << index;
    }
    EXPECT_EQ(rv31.SelectProfile(0), 0);
}

TEST_F(DeviceInterface, PageBeyondTheSkinsIsOnlyRemembered) {
    rv31.ShowPage(4);
    EXPECT_EQ(rv31.RequestedPage, 4);
    EXPECT_EQ(rv31.CurrentPage, 0);
    for (const auto& page : rv31.Pages)
        EXPECT_EQ(page, nullptr);
    rv31.ShowPage(-1);
    EXPECT_EQ(rv31.RequestedPage, 4) << "a negative page is no request";
}

TEST_F(DeviceInterface, FirmwareFileNameGivesVersionAndChecksum) {
    struct Case {
        const char* name;
        bool parsed;
        int version;
        int checksum;
    };
    const Case cases[] = {
        {"Velqo-20XB3-LT3317C-ABCDEF-V1.02-0213-5A3C.hex", true, 0x0213, 0x5A3C},
        {"Velqo-20XB3-LT3317C-ABCDEF-V1.02-0213-5A3C.HEX", true, 0x0213, 0x5A3C},
        {"Velqo-20XB3-LT3317C-ABCDEF-V1.02-0213-5A3C.bin", false, -7, -7},
        {"Velqo-20XB3-LT3317C-ABCDEF-V1.02-0213-5A3C", false, -7, -7},
        {"", false, -7, -7},
        // Another model's file does not scan with this model's format.
        {"Velqo-20QPL-LT3309K-ABCDEF-V1.02-0213-5A3C.hex", false, -7, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int version = -7;
        int checksum = -7;
        EXPECT_EQ(rv31.ParseFirmwareFileName(QString::fromLatin1(c.name), &version, &checksum),
                  c.parsed);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(checksum, c.checksum);
    }
    EXPECT_TRUE(rv31.ParseFirmwareFileName(
        QStringLiteral("Velqo-20XB3-LT3317C-A-V1.02-0213-5A3C.hex"), nullptr, nullptr));
}

// The version line and the firmware texts read a version in this one form: the file
// names' four digits with the highest left out when 0 and a point before the last two.
TEST(FirmwareVersionText, HexGroupsWithAPointBeforeTheLastTwo) {
    const std::pair<uint16_t, const char*> cases[] = {
        {0x0102, "1.02"}, {0x1234, "12.34"}, {0x0210, "2.10"},  {0x0009, "0.09"},
        {0x0000, "0.00"}, {0x0A0B, "A.0B"},  {0xFFFF, "FF.FF"},
    };
    for (const auto& [version, text] : cases)
        EXPECT_EQ(firmwareVersionText(version), QLatin1String(text)) << std::hex << version;
}

TEST_F(DeviceInterface, BasePageTableRows) {
    EXPECT_EQ(rv31.PageTabTextIndex(0), 87);
    EXPECT_EQ(rv31.PageTabTextIndex(1), 88);
    EXPECT_EQ(rv31.PageTabTextIndex(2), 89);
    EXPECT_EQ(rv31.PageTabTextIndex(3), -1);
    EXPECT_EQ(rv31.PageTabTextIndex(-1), -1);
    EXPECT_EQ(rv31.PageCaptionTextIndex(0), 91);
    EXPECT_EQ(rv31.PageCaptionTextIndex(3), -1);
}

// The constant answers of the supplied classes, row by row in table order.
struct Constants {
    const char* label;
    uint8_t bootKey, bootCommand, tick, output;
    int category, kind;
    uint16_t minVersion, maxVersion;
    bool onlineUpdate;
    int updateMethod;
    std::vector<PageTextRows> pages;
    bool smartKeyAndDpiShift, macroGroups, presetAndMacroEditor, profiles;
    const char16_t* modelName;
    const char* image;
    const char* profileExtension;
    const char* profileTitle;
    const char* firmwareTitle;
    const char* mask;
    const char* format;
    const char* family; // nullptr = none
};

const std::vector<PageTextRows> BasePages{{87, 91}, {88, 88}, {89, 89}};

const Constants Table[] = {
    {"RV31",
     6,
     5,
     63,
     4,
     127,
     2,
     0x0200,
     0x0299,
     true,
     4,
     BasePages,
     true,
     false,
     false,
     true,
     u"RV31",
     "RV31\\Device_Image.bmp",
     ".RV31",
     "RV31 Profile",
     "RV31 F/W file",
     "Velqo-20XB3-LT3317C-??????-*.??-????-????",
     "Velqo-20XB3-LT3317C-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
     "Velqo-20XB3-LT3317C"},
    {"RV53",
     0,
     0,
     63,
     4,
     127,
     2,
     0x0009,
     0x0099,
     true,
     2,
     BasePages,
     true,
     true,
     false,
     true,
     u"RV53",
     "RV53\\Device_Image.bmp",
     ".RV53",
     "RV53 Profile",
     "RV53 F/W file",
     "Velqo-GamingMouse-LT77QEX-??????-*.??-????-????",
     "Velqo-GamingMouse-LT77QEX-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
     nullptr},
    {"RV62",
     6,
     5,
     63,
     9,
     126,
     1,
     0x0200,
     0x0299,
     true,
     4,
     BasePages,
     false,
     false,
     true,
     true,
     u"RV62",
     "RV62\\Device_Image.bmp",
     ".RV62",
     "RV62 Profile",
     "RV62 F/W file",
     "Velqo-20QPL-LT3309K-??????-*.??-????-????",
     "Velqo-20QPL-LT3309K-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
     "Velqo-20QPL-LT3309K"},
    {"RV84",
     6,
     5,
     63,
     9,
     126,
     1,
     0x0100,
     0x0199,
     true,
     4,
     BasePages,
     false,
     false,
     true,
     true,
     u"RV84",
     "RV84\\Device_Image.bmp",
     ".RV84",
     "RV84 Profile",
     "RV84 F/W file",
     "Velqo-TVR-LT3309D-??????-*.??-????-????",
     "Velqo-TVR-LT3309D-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
     "Velqo-TVR-LT3309D"},
    {"RV84-1",
     6,
     5,
     63,
     9,
     126,
     1,
     0x0001,
     0x0099,
     true,
     4,
     BasePages,
     false,
     false,
     true,
     true,
     u"RV84",
     "RV84-1\\Device_Image.bmp",
     ".RV84-1",
     "RV84-1 Profile",
     "RV84-1 F/W file",
     "Velqo-TVR-LT3311P-??????-*.??-????-????",
     "Velqo-TVR-LT3311P-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
     "Velqo-TVR-LT3311P"},
    {"RV84-2",
     6,
     5,
     63,
     9,
     126,
     1,
     0x0001,
     0x0099,
     true,
     4,
     BasePages,
     false,
     false,
     true,
     true,
     u"RV84",
     "RV84-2\\Device_Image.bmp",
     ".RV84-2",
     "RV84-2 Profile",
     "RV84-2 F/W file",
     "Velqo-TVR-LT3311R-??????-*.??-????-????",
     "Velqo-TVR-LT3311R-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
     "Velqo-TVR-LT3311R"},
    {"RV97",
     6,
     5,
     63,
     4,
     235,
     4,
     0x0100,
     0x0199,
     true,
     4,
     {{89, 89}},
     false,
     false,
     false,
     true,
     u"RV97",
     "RV97\\Device_image.bmp",
     ".RV97",
     "RV97 Profile",
     "RV97 F/W file",
     "Velqo-MQD-LT3317B-??????-*.??-????-????",
     "Velqo-MQD-LT3317B-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
     "Velqo(LT3317B)"},
    {"Zaro Monitor",
     0,
     0,
     0,
     0,
     332,
     0x100,
     0x0001,
     0x9999,
     false,
     0,
     {},
     false,
     false,
     false,
     false,
     u"Zaro Monitor",
     "QIR4H2091\\Device_image.bmp",
     ".ZAROMO",
     "ZAROMO Profile",
     "",
     "",
     "",
     "Gaming QIR4H2091_USB"},
};

void expectText(const char* actual, const char* expected, const char* what) {
    if (!expected) {
        EXPECT_EQ(actual, nullptr) << what;
        return;
    }
    ASSERT_NE(actual, nullptr) << what;
    EXPECT_STREQ(actual, expected) << what;
}

TEST(SuppliedClasses, AnswerTheirConstantsInTableOrder) {
    FakeDeviceHost host(std::make_unique<SteadyClock>());
    const auto& constructors = supportedDeviceConstructors();
    ASSERT_EQ(constructors.size(), std::size(Table));
    for (size_t i = 0; i < std::size(Table); ++i) {
        const Constants& c = Table[i];
        SCOPED_TRACE(c.label);
        const std::unique_ptr<TClassDevice> device = constructors[i](host);
        EXPECT_EQ(device->BootKeyReportId(), c.bootKey);
        EXPECT_EQ(device->BootCommandReportId(), c.bootCommand);
        EXPECT_EQ(device->TickReportId(), c.tick);
        EXPECT_EQ(device->OutputReportId(), c.output);
        EXPECT_EQ(device->CategoryTextIndex(), c.category);
        EXPECT_EQ(device->DeviceKind(), c.kind);
        EXPECT_EQ(device->MinFirmwareVersion(), c.minVersion);
        EXPECT_EQ(device->MaxFirmwareVersion(), c.maxVersion);
        EXPECT_EQ(device->SupportsOnlineUpdate(), c.onlineUpdate);
        EXPECT_EQ(device->FirmwareUpdateMethod(), c.updateMethod);
        const auto pages = device->GetPageTable();
        ASSERT_EQ(pages.size(), c.pages.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].tabTextRow, c.pages[p].tabTextRow) << p;
            EXPECT_EQ(pages[p].captionTextRow, c.pages[p].captionTextRow) << p;
        }
        EXPECT_EQ(device->HasSmartKey(), c.smartKeyAndDpiShift);
        EXPECT_EQ(device->HasDpiShift(), c.smartKeyAndDpiShift);
        EXPECT_EQ(device->HasMacroGroups(), c.macroGroups);
        EXPECT_EQ(device->HasPresetButton(), c.presetAndMacroEditor);
        EXPECT_EQ(device->MacroEditorOption(), c.presetAndMacroEditor);
        EXPECT_EQ(device->HasProfiles(), c.profiles);

        QString name;
        device->GetModelName(name);
        EXPECT_EQ(name, QString::fromUtf16(c.modelName));
        // The RV84 family shares its model name; lists tell the members apart.
        EXPECT_EQ(deviceListName(*device), QString::fromLatin1(c.label));
        expectText(device->DeviceImagePath(), c.image, "DeviceImagePath");
        expectText(device->ProfileFileExtension(), c.profileExtension, "ProfileFileExtension");
        expectText(device->ProfileFileTitle(), c.profileTitle, "ProfileFileTitle");
        expectText(device->FirmwareFileTitle(), c.firmwareTitle, "FirmwareFileTitle");
        expectText(device->FirmwareFileMask(), c.mask, "FirmwareFileMask");
        expectText(device->FirmwareFileFormat(), c.format, "FirmwareFileFormat");
        expectText(device->FirmwareFamilyName(), c.family, "FirmwareFamilyName");
    }
}

} // namespace
} // namespace kovrant::test
