// The RV31 profile record without a mouse: defaults, files, DPI codes and the control
// mappings of the sensitivity sub-pages. The typed-DPI rules are tested through the page.
#include "device/TransferClock.h"
#include "devices/mouse/rv31/Rv31ProfileRecord.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "macro/FunctionCatalogue.h"
#include "tests/device/transport/FakeDeviceHost.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace kovrant::test {
namespace {

using namespace rv31;

// Fills with 0xEE first, so any byte fillDefaults leaves alone shows up as 0xEE rather than as
// zero.
std::vector<uint8_t> defaultRecord(int profile) {
    std::vector<uint8_t> bytes(ProfileRecord::Size, 0xEE);
    ProfileRecord::fillDefaults(profile, bytes);
    return bytes;
}

// Reads the name as UTF-16 units with the low byte first, stopping at a zero unit or at NameBytes.
// The i + 1 bound keeps the last read inside the field; for example, bytes 'P',0,'R',0,0,0 give
// "PR".
QString nameOf(const ProfileRecord& record) {
    QString name;
    for (size_t i = 0; i + 1 < ProfileRecord::NameBytes; i += 2) {
        const char16_t unit = char16_t(record.name()[i] | record.name()[i + 1] << 8);
        if (!unit)
            break;
        name += QChar(unit);
    }
    return name;
}

// Profile index 2 is named PROFILE3, so default names count from one.
TEST(Rv31Record, DefaultsAreConsistentAndSealed) {
    auto bytes = defaultRecord(2);
    const ProfileRecord record(bytes);
    EXPECT_EQ(nameOf(record), QStringLiteral("PROFILE3"));
    EXPECT_TRUE(record.checksumValid());
    const SettingsBlock block = record.settings();
    EXPECT_TRUE(block.checksumValid());
    EXPECT_EQ(block.reportRate(), Rate1000Hz);
    EXPECT_EQ(block.dpiLevel(), 1);
    EXPECT_EQ(block.lightMode(), 0x01);
    EXPECT_EQ(block.level(1).code(), 4);
    EXPECT_EQ(block.level(1).colour(), 0x007FFFu); // FF 7F 00 on the wire
    EXPECT_FALSE(block.level(5).enabled());
    EXPECT_EQ(block.level(4).spare(), 1);
    EXPECT_EQ(block.dpiShiftMask(), 0x0008);
    EXPECT_EQ(block.smartKeyDelay(), 20);
    EXPECT_EQ(block.logoColour(), 0x0000FFu);
    // Button 4 holds "DPI Shift", button 8 "Browser Backward"; pages mirror them.
    EXPECT_EQ(record.assignedFunction(3)[1], DpiShiftNameRow);
    EXPECT_EQ(record.assignedFunction(7)[1], 20);
    // Every button's page must carry a valid checksum and the same function bytes as the record's
    // assignment for that button.
    for (int k = 0; k < ButtonCount; ++k) {
        EXPECT_TRUE(record.devicePage(k).checksumValid()) << k;
        EXPECT_TRUE(std::equal(record.assignedFunction(k).begin(), record.assignedFunction(k).end(),
                               record.devicePage(k).function().begin()));
    }
    EXPECT_EQ(record.doubleClickMs(), 550);
    EXPECT_EQ(record.pointerSpeed(), 10);
    EXPECT_EQ(record.wheelLines(), 3);
    EXPECT_EQ(record.dpiSwatch(2).colour(), block.level(2).colour());
    EXPECT_EQ(record.recentColour(1), 0x007FFFu);
    EXPECT_EQ(record.recentColour(8), 0u);
}

// The masks hold one bit per button index, so Smart Key on index 1 gives 0x0002 and DPI Shift on
// index 5 gives 0x0020.
TEST(Rv31Record, SyncTakesButtonMasksFromAssignments) {
    auto bytes = defaultRecord(0);
    ProfileRecord record(bytes);
    // "Smart Key" on button 2, "DPI Shift" moved from button 4 to button 6.
    const auto smartKey = functions::CatalogueEntry(65).bytes();
    ASSERT_EQ(smartKey[1], SmartKeyNameRow);
    std::copy(smartKey.begin(), smartKey.end(), record.assignedFunction(1).begin());
    // DPI Shift is copied from index 3 to index 5 before index 3 is overwritten; the other order
    // would copy the new function instead.
    std::copy(record.assignedFunction(3).begin(), record.assignedFunction(3).end(),
              record.assignedFunction(5).begin());
    const auto left = functions::CatalogueEntry(4).bytes();
    std::copy(left.begin(), left.end(), record.assignedFunction(3).begin());
    // Rebuilds the masks, the device pages and every checksum from the assignments, which the
    // checks below depend on.
    record.syncDeviceImage();
    EXPECT_EQ(record.settings().smartKeyMask(), 0x0002);
    EXPECT_EQ(record.settings().dpiShiftMask(), 0x0020);
    EXPECT_TRUE(record.settings().checksumValid());
    EXPECT_EQ(record.devicePage(1).nameRow(), SmartKeyNameRow);
    EXPECT_TRUE(record.devicePage(1).checksumValid());
    EXPECT_TRUE(record.checksumValid());
}

// Without a table, every value is expected as a free code with 0x80 set and the DPI in hundreds:
// 1200 gives 0x8C and 1250 gives 0x8D. 100 comes out as 0x82 and 9000 as 0x80 | 50, so free codes
// are bounded at both ends.
TEST(Rv31Record, DpiCodesBothWays) {
    // Free values without a table, even for values of the built-in table.
    EXPECT_EQ(codeFromDpi(1250, nullptr), 0x8D);
    EXPECT_EQ(codeFromDpi(1200, nullptr), 0x8C);
    EXPECT_EQ(codeFromDpi(100, nullptr), 0x82);
    EXPECT_EQ(codeFromDpi(9000, nullptr), 0x80 | 50);
    // With the mouse's table: the entry within 50 DPI, else a free value.
    EXPECT_EQ(codeFromDpi(1249, &BuiltInDpiTable), 3);
    EXPECT_EQ(codeFromDpi(1150, &BuiltInDpiTable), 3);
    EXPECT_EQ(codeFromDpi(1250, &BuiltInDpiTable), 0x8D);
    EXPECT_EQ(codeFromDpi(5000, &BuiltInDpiTable), 8);

    DpiTable own = BuiltInDpiTable;
    own[3] = 1100;
    // A code below 0x80 inside the table reads the given table, so the changed entry 3 gives 1100.
    // Free codes give hundreds: 0x8D is 1300, both 0x80 and 0x81 give 200, and 0xB3 is capped at
    // 5000.
    EXPECT_EQ(dpiFromCode(3, own), 1100);
    EXPECT_EQ(dpiFromCode(0x8D, own), 1300);
    EXPECT_EQ(dpiFromCode(0x80, own), 200);
    EXPECT_EQ(dpiFromCode(0x81, own), 200);
    EXPECT_EQ(dpiFromCode(0xB3, own), 5000);
    EXPECT_EQ(dpiFromCode(9, own), 900); // past the table: a free value
}

// Each case holds a plain function pointer, so forward and reverse mappings share one table.
TEST(Rv31Record, ControlMappings) {
    struct Case {
        int (*map)(int);
        int in;
        int out;
    };
    // Double-click positions run 0 to 10 from 200 ms to 900 ms and truncate: 550 gives 5 and 899
    // gives 9, while position -1 clamps to 200. Pointer speeds 9 and 11 both map to position 0,
    // and positions span -5 to 5.
    const Case cases[] = {
        {doubleClickPosition, 550, 5},      {doubleClickFromPosition, 5, 550},
        {doubleClickPosition, 200, 0},      {doubleClickPosition, 899, 9},
        {doubleClickPosition, 900, 10},     {doubleClickFromPosition, -1, 200},
        {doubleClickFromPosition, 10, 900}, {pointerSpeedPosition, 11, 0},
        {pointerSpeedPosition, 9, 0},       {pointerSpeedPosition, 1, -5},
        {pointerSpeedPosition, 20, 5},      {pointerSpeedFromPosition, -3, 4},
        {pointerSpeedFromPosition, -5, 1},  {pointerSpeedFromPosition, 5, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.map(c.in), c.out) << c.in;
}

// With the left hand, labels 0 and 1 swap, 3 and 4 trade with 6 and 7, and 2 and 5 stay put.
TEST(Rv31Record, LeftHandMirrorsButtons) {
    const int right[ButtonCount] = {0, 1, 2, 3, 4, 5, 6, 7};
    const int left[ButtonCount] = {1, 0, 2, 6, 7, 5, 3, 4};
    for (int label = 0; label < ButtonCount; ++label) {
        EXPECT_EQ(physicalButton(label, false), right[label]);
        EXPECT_EQ(physicalButton(label, true), left[label]);
    }
}

// The device object without a mouse: its profile files.
class Rv31Offline : public ::testing::Test {
protected:
    Rv31Offline()
        : host(std::make_unique<SteadyClock>()) {}
    // Files are numbered from one, so profile 1 lives in Default2.RV31.
    QString path(int profile) const {
        return QDir(host.configFolder())
            .filePath(QStringLiteral("Default%1.RV31").arg(profile + 1));
    }
    FakeDeviceHost host;
};

TEST_F(Rv31Offline, DamagedProfileFilesGiveWayToDefaults) {
    TClassDevice20XB3 device(host);
    device.LoadProfiles(); // writes the five defaults
    // Keeps the default bytes of profile 1 from before the rename, to check the block cache
    // against after each reload.
    std::vector<uint8_t> good(device.Record(1).bytes().begin(), device.Record(1).bytes().end());
    // A renamed record, valid, proves that the damaged ones were replaced.
    device.Record(1).name()[0] = 'X';
    device.Record(1).updateChecksum();
    struct Case {
        const char* what;
        QByteArray content;
    };
    const QByteArray valid(reinterpret_cast<const char*>(device.Record(1).bytes().data()),
                           ProfileRecord::Size);
    QByteArray flipped = valid;
    // Flipping one bit at byte 100 keeps the size right but no longer matches the checksum.
    flipped[100] = char(flipped[100] ^ 1);
    const Case cases[] = {
        {"short", valid.left(ProfileRecord::Size - 1)},
        {"long", valid + QByteArray(1, '\0')},
        {"one byte changed", flipped},
    };
    for (const Case& c : cases) {
        QFile file(path(1));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        device.LoadProfiles();
        // Each damaged file, one byte short, one byte long or one bit changed, is rewritten at the
        // full record size.
        EXPECT_EQ(device.profiles().profileName(1), QStringLiteral("PROFILE2")) << c.what;
        EXPECT_EQ(QFile(path(1)).size(), qint64(ProfileRecord::Size)) << c.what;
        // The block cache follows the loaded record.
        EXPECT_TRUE(std::equal(good.begin() + ProfileRecord::SettingsOffset,
                               good.begin() + ProfileRecord::SettingsOffset + SettingsBlock::Size,
                               device.BlockCache().begin() + 2 + SettingsBlock::Size))
            << c.what;
    }
}

TEST_F(Rv31Offline, ExportThenImportIntoAnotherProfileIsIdentical) {
    TClassDevice20XB3 device(host);
    device.LoadProfiles();
    ProfileRecord source = device.Record(0);
    const std::u16string name = u"Sniper";
    std::fill(source.name().begin(), source.name().end(), 0);
    // The name field is zeroed first, so the units after "Sniper" stay zero and end the name.
    for (size_t i = 0; i < name.size(); ++i)
        storeLe16(source.name().subspan(2 * i, 2), name[i]);
    storeLe16(source.linkedProgram().subspan(0, 2), u'/');
    storeLe16(source.linkedProgram().subspan(2, 2), u'g');
    source.settings().setHandedness(1);
    const QString file = QDir(host.configFolder()).filePath(QStringLiteral("out.RV31"));
    // false exports profile 0 to the file and true imports it into profile 3; the imported record
    // must match byte for byte.
    ASSERT_TRUE(device.TransferProfileFile(false, 0, file));
    ASSERT_TRUE(device.TransferProfileFile(true, 3, file));
    EXPECT_TRUE(std::equal(device.Record(0).bytes().begin(), device.Record(0).bytes().end(),
                           device.Record(3).bytes().begin()));
    // The imported linked program reaches the device's LinkedProgram copy for profile 3 as well.
    EXPECT_EQ(device.LinkedProgram[3][1], u'g');

    // Refused imports change nothing.
    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Append));
    // One appended byte makes the file longer than ProfileRecord::Size, which the import must
    // refuse.
    bad.write("x");
    bad.close();
    const std::vector<uint8_t> before(device.Record(2).bytes().begin(),
                                      device.Record(2).bytes().end());
    EXPECT_FALSE(device.TransferProfileFile(true, 2, file));
    EXPECT_FALSE(device.TransferProfileFile(true, 5, file));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), device.Record(2).bytes().begin()));
    // An export that cannot be written says so.
    EXPECT_FALSE(device.TransferProfileFile(false, 0, path(0) + QStringLiteral("/x.RV31")));
}

} // namespace
} // namespace kovrant::test
