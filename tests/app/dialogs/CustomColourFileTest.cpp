/*
 * Checks the custom colour file of 16 slots keyed ColorA to ColorP. It covers ParseLine's rules
 * for a single line, Load keeping every slot it can read and defaulting the rest, Save writing
 * canonical upper-case lines and creating its folder, and the byte layout of LightingRecord. Each
 * file test works in its own temporary folder.
 */
#include "app/dialogs/CustomColourFile.h"

#include "device/LightingRecord.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Joins every slot's line, so two files compare in full with one equality.
QByteArray canonical(const CustomColourFile& colours) {
    QByteArray text;
    for (int slot = 0; slot < CustomColourFile::SlotCount; ++slot)
        text += colours.Line(slot).toLatin1() + '\n';
    return text;
}

// A line is accepted only with the exact key of its slot, case included and with no leading space,
// followed by hex. A space, a 0x prefix and trailing text are allowed. The value must fit 24 bits
// or be exactly Empty (0xFFFFFFFF), so 0x1000000 is refused.
TEST(CustomColourLine, AcceptsOnlyItsOwnKeyAndAColour) {
    const struct {
        const char* line;
        int slot;
        bool accepted;
        uint32_t colour;
    } cases[] = {
        {"ColorA=0000FF", 0, true, 0x0000FF},
        {"ColorC=00ffff", 2, true, 0x00FFFF},
        {"ColorC= 0x12AB", 2, true, 0x12AB},
        {"ColorC=12AB tail", 2, true, 0x12AB},
        {"ColorI=FFFFFFFF", 8, true, CustomColourFile::Empty},
        {"ColorP=000000", 15, true, 0},
        {"ColorX=123456", 2, false, 0},
        {"ColorB=123456", 2, false, 0},
        {"colorC=123456", 2, false, 0},
        {" ColorC=123456", 2, false, 0},
        {"ColorC=", 2, false, 0},
        {"ColorC=zz", 2, false, 0},
        {"ColorC", 2, false, 0},
        // Neither a 24-bit colour nor the empty mark, or beyond 32 bits.
        {"ColorC=1000000", 2, false, 0},
        {"ColorC=1FFFFFFFF", 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        uint32_t colour = 0;
        EXPECT_EQ(CustomColourFile::ParseLine(c.line, c.slot, &colour), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(colour, c.colour);
        }
    }
}

class CustomColourFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "customDefineColor.txt") const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Load reports false for this file, yet keeps the slots it could read. The foreign key leaves slot
// 2 at its default, and saving writes all 16 slots back in upper case.
TEST_F(CustomColourFileTest, AForeignKeyGivesItsSlotTheDefaultAndIsSavedBackCanonical) {
    write(path(), "ColorA=123456\n"
                  "ColorB=abcdef\n"
                  "ColorX=123456\n"
                  "ColorD=FFFFFFFF\n");
    CustomColourFile colours;
    EXPECT_FALSE(colours.Load(path()));
    EXPECT_EQ(colours.Colour(0), 0x123456u);
    EXPECT_EQ(colours.Colour(1), 0xABCDEFu);
    EXPECT_EQ(colours.Colour(2), 0x00FFFFu);
    EXPECT_EQ(colours.Colour(3), CustomColourFile::Empty);
    // The lines the file did not have take their defaults.
    EXPECT_EQ(colours.Colour(4), 0xFF0000u);
    EXPECT_EQ(colours.Colour(15), 0u);

    ASSERT_TRUE(colours.Save(path()));
    // Splitting on '\n' leaves an empty piece after the final newline.
    const QList<QByteArray> lines = readAll(path()).split('\n');
    ASSERT_EQ(lines.size(), 17); // 16 lines and the end of the last
    EXPECT_EQ(lines[0], "ColorA=123456");
    EXPECT_EQ(lines[1], "ColorB=ABCDEF");
    EXPECT_EQ(lines[2], "ColorC=00FFFF");
    EXPECT_EQ(lines[3], "ColorD=FFFFFFFF");
    EXPECT_EQ(lines[15], "ColorP=000000");
}

TEST_F(CustomColourFileTest, ASavedFileReadsBackWhole) {
    CustomColourFile colours;
    colours.Store(0, 0x000001);
    colours.Store(8, CustomColourFile::Empty);
    colours.Store(15, 0xFEDCBA);
    colours.Store(16, 0x111111); // no such slot
    ASSERT_TRUE(colours.Save(path()));

    CustomColourFile read;
    EXPECT_TRUE(read.Load(path()));
    // The round trip also keeps Empty, written as eight hex digits.
    EXPECT_EQ(canonical(read), canonical(colours));
    EXPECT_EQ(read.Line(0), "ColorA=000001");
}

// Files touched by an editor elsewhere, or cut short, keep every slot they still hold.
TEST_F(CustomColourFileTest, EditorEndingsAndDamagedLinesCostOnlyTheirOwnSlots) {
    // Over 5000 hex digits cannot fit 32 bits, so only slot 1 is lost. The leading bytes and the
    // CRLF endings do not stop the other lines from being read.
    const QByteArray longLine = "ColorB=" + QByteArray(5000, '7') + "\r\n";
    write(path(), "\xEF\xBB\xBF"
                  "ColorA=010203\r\n" +
                      longLine + "ColorC=040506\r\n");
    CustomColourFile colours;
    EXPECT_FALSE(colours.Load(path()));
    EXPECT_EQ(colours.Colour(0), 0x010203u);
    EXPECT_EQ(colours.Colour(1), 0x007FFFu);
    EXPECT_EQ(colours.Colour(2), 0x040506u);
    EXPECT_EQ(colours.Colour(3), 0x00FF00u);
}

TEST_F(CustomColourFileTest, AMissingFileGivesTheDefaults) {
    CustomColourFile colours;
    colours.Store(0, 0x123456);
    // A failed Load also resets slots that were set before, not just the missing ones.
    EXPECT_FALSE(colours.Load(path("none.txt")));
    for (int slot = 0; slot < CustomColourFile::SlotCount; ++slot)
        EXPECT_EQ(colours.Colour(slot), CustomColourFile::DefaultColour(slot)) << slot;
}

TEST_F(CustomColourFileTest, SavingCreatesAPrivateConfigurationFolderAndReportsFailure) {
    const QString nested = dir.filePath("config/kovrant/customDefineColor.txt");
    CustomColourFile colours;
    ASSERT_TRUE(colours.Save(nested));
    // The mask 0x0077 covers Qt's group and other permission bits, so only the owner may use the
    // new folder.
    EXPECT_EQ(QFile::permissions(dir.filePath("config/kovrant")) & 0x0077, 0);

    // A folder that cannot exist: its parent is a file.
    write(path("plain"), "x");
    // Save returns false when a folder cannot be made, rather than writing elsewhere.
    EXPECT_FALSE(colours.Save(dir.filePath("plain/customDefineColor.txt")));
}

// Fields are little-endian at fixed offsets in a 55-byte record. The colour 0x00332211 is bytes 1
// to 4, so byte 1 is 0x11 and byte 3 is 0x33. speedMinimum -5 is 0xFFFFFFFB at bytes 13 to 16, so
// byte 13 is 0xFB and byte 16 is 0xFF. fromBytes must give back an equal record.
TEST(LightingRecordLayout, FieldsSitAtTheirBytesLittleEndian) {
    LightingRecord record;
    record.colourMode = LightingRecord::FreeColour;
    record.colour = 0x00332211;
    record.paletteIndex = 28;
    record.carried = {9, 8, 7, 6};
    record.speedMinimum = -5;
    record.brightness = 0x01020304;
    record.direction = 1;
    record.playTime = 65535;
    const auto bytes = record.toBytes();
    ASSERT_EQ(bytes.size(), 55u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0x11);
    EXPECT_EQ(bytes[3], 0x33);
    EXPECT_EQ(bytes[5], 28);
    EXPECT_EQ(bytes[8], 9);
    EXPECT_EQ(bytes[11], 6);
    EXPECT_EQ(bytes[13], 0xFB); // speed minimum, -5
    EXPECT_EQ(bytes[16], 0xFF);
    EXPECT_EQ(bytes[34], 0x04); // brightness value
    EXPECT_EQ(bytes[40], 1);    // direction
    // 65535 fills two bytes; byte 53 stays 0, so the field is wider than 16 bits.
    EXPECT_EQ(bytes[51], 0xFF); // play time value
    EXPECT_EQ(bytes[52], 0xFF);
    EXPECT_EQ(bytes[53], 0);
    EXPECT_EQ(LightingRecord::fromBytes(bytes), record);
}

} // namespace
} // namespace kovrant
