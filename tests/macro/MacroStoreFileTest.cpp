/*
 * Tests how the macro store and single macro files go to and from disk. A store file is a 2-byte
 * count, 200 slots of 295 bytes and a 16-bit checksum seeded with 0xDBDB; a macro file is one
 * 295-byte record with a checksum seeded with 0x9999. The damaged-file tests take a valid saved
 * store, change its bytes, write them back and load them again in a second MacroStore. That store
 * reports each problem through its onFileProblem callback. Loads made with StoreAccess::ReadOnly
 * must leave the folder unchanged, and a store whose load failed must not save over what it could
 * not read.
 */
#include "MacroTestSupport.h"
#include "macro/MacroFile.h"
#include "platform/storage/Checksum16.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <vector>

namespace kovrant::macro::test {
namespace {

// Views the QByteArray's bytes as uint8_t without copying them; the view is only valid while data
// is alive and unchanged.
std::span<const uint8_t> bytes(const QByteArray& data) {
    return {reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())};
}

// Rewrites the checksum over the first covered bytes and stores it little-endian right after them.
// A damage case can then break one rule while the checksum still passes.
void setChecksum(QByteArray& data, uint16_t seed, qsizetype covered) {
    const uint16_t sum = checksum16(seed, bytes(data).first(size_t(covered)));
    data[covered] = char(sum & 0xFF);
    data[covered + 1] = char(sum >> 8);
}

// 59004 = 2 count bytes + 200 × 295 slot bytes + 2 checksum bytes. An empty store is all zeros,
// and its checksum equals the seed 0xDBDB.
TEST_F(StoreTest, EmptyStoreFileIsCountZeroZerosAndSeedChecksum) {
    ASSERT_TRUE(store_.Save());
    const QByteArray data = fileBytes(store_.path());
    ASSERT_EQ(data.size(), 59004);
    EXPECT_EQ(data.first(59002), QByteArray(59002, '\0'));
    EXPECT_EQ(loadLe16(bytes(data).subspan(59002)), 0xDBDB);
}

// A second store reading the same file must see both slots byte for byte, and list lines in slot
// order.
TEST_F(StoreTest, SaveAndLoadKeepEverySlot) {
    fill({u"Fire", u"Jump"});
    MacroStore other(store_.path());
    ASSERT_TRUE(other.Load(true));
    ASSERT_EQ(other.count(), 2);
    EXPECT_EQ(other.slot(0), store_.slot(0));
    EXPECT_EQ(other.slot(1), store_.slot(1));
    EXPECT_EQ(other.lines(), (std::vector<std::u16string>{u"Fire", u"Jump"}));
}

// One way to damage a valid two-macro store file, named for the test output.
struct DamagedFile {
    const char* name;
    std::function<void(QByteArray&)> damage; // applied to a valid two-macro file
};

class DamagedStoreFile : public StoreTest, public ::testing::WithParamInterface<DamagedFile> {};

// One flipped bit must not lose the library without a trace: the damaged file is kept
// beside the new, empty one, and the program hears where.
TEST_P(DamagedStoreFile, IsSetAsideAndReplacedByAnEmptyStoreAtOnce) {
    // A writable load returns false and empties the store. The file is rewritten byte for byte as
    // a freshly saved empty store, and the damaged bytes move to a name beginning
    // "macro.zel.damaged-". Exactly one Damaged problem names both paths.
    fill({u"Fire", u"Jump"});
    QByteArray data = fileBytes(store_.path());
    GetParam().damage(data);
    writeFile(store_.path(), data);

    MacroStore reloaded(store_.path());
    std::vector<storage::StoredFileProblem> problems;
    reloaded.onFileProblem = [&problems](const auto& problem) { problems.push_back(problem); };
    EXPECT_FALSE(reloaded.Load(true));
    EXPECT_EQ(reloaded.count(), 0);
    EXPECT_TRUE(reloaded.lines().empty());
    MacroStore empty(filePath(QStringLiteral("empty.zel")));
    ASSERT_TRUE(empty.Save());
    EXPECT_EQ(fileBytes(store_.path()), fileBytes(empty.path()));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, storage::StoredFileProblem::Kind::Damaged);
    EXPECT_EQ(problems[0].path, store_.path());
    EXPECT_TRUE(QFileInfo(problems[0].keptAs).fileName().startsWith("macro.zel.damaged-"));
    EXPECT_EQ(fileBytes(problems[0].keptAs), data);
}

// A program that only reads the store (kovrantctl macros list) writes nothing: no new file
// in place of a missing one, and a damaged one stays where it is.
TEST_P(DamagedStoreFile, IsLeftAloneByAReader) {
    // Under ReadOnly the folder listing and the damaged file stay exactly as they were. The
    // problem is still reported once, with no kept copy and an empty reason.
    fill({u"Fire", u"Jump"});
    QByteArray data = fileBytes(store_.path());
    GetParam().damage(data);
    writeFile(store_.path(), data);
    const QDir folder = QFileInfo(store_.path()).dir();
    const QStringList before = folder.entryList(QDir::Files);

    MacroStore reader(store_.path());
    std::vector<storage::StoredFileProblem> problems;
    reader.onFileProblem = [&problems](const auto& problem) { problems.push_back(problem); };
    EXPECT_FALSE(reader.Load(true, storage::StoreAccess::ReadOnly));
    EXPECT_EQ(reader.count(), 0);
    EXPECT_EQ(folder.entryList(QDir::Files), before);
    EXPECT_EQ(fileBytes(store_.path()), data);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].keptAs.isEmpty());
    EXPECT_TRUE(problems[0].reason.isEmpty());
}

// Count 201 is above the 200 slots even though its checksum is recomputed. The extra byte keeps a
// good checksum over 59002 bytes, so only the size rejects it. Byte 100 lies inside slot 0 and
// breaks the checksum.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreFile,
    ::testing::Values(
        DamagedFile{"Count201",
                    [](QByteArray& d) {
                        d[0] = char(201);
                        setChecksum(d, 0xDBDB, 59002);
                    }},
        DamagedFile{"OneByteLongWithGoodChecksum", [](QByteArray& d) { d.append('\0'); }},
        DamagedFile{"OneByteShort", [](QByteArray& d) { d.chop(1); }},
        DamagedFile{"WrongChecksum", [](QByteArray& d) { d[100] = char(d[100] + 1); }},
        DamagedFile{"Empty", [](QByteArray& d) { d.clear(); }}),
    [](const auto& p) { return std::string(p.param.name); });

// A read-only load of a missing file does not even create the config folder. A writable load still
// returns false but writes the 59004-byte empty store, so the next load succeeds.
TEST_F(StoreTest, MissingFileAndFolderAreCreatedEmpty) {
    EXPECT_FALSE(store_.Load(false, storage::StoreAccess::ReadOnly));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(store_.path()).path())) << "a reader wrote";
    EXPECT_FALSE(store_.Load(false));
    EXPECT_EQ(fileBytes(store_.path()).size(), 59004);
    EXPECT_TRUE(store_.Load(false));
}

// MaxMacros is 200, and a store holding all 200 saves and loads again.
TEST_F(StoreTest, Count200IsAccepted) {
    for (int i = 0; i < MacroStore::MaxMacros; ++i)
        ASSERT_EQ(store_.AddCopy(u"m", macroFunction({keyPress(4)})), i);
    ASSERT_TRUE(store_.Save());
    MacroStore reloaded(store_.path());
    EXPECT_TRUE(reloaded.Load(false));
    EXPECT_EQ(reloaded.count(), 200);
}

// Delete returns 0, the slot to select next. The saved file still holds the old slot 1 bytes at
// offset 2 + 295, but a reload trusts the count of 1 and lists only "Fire".
TEST_F(StoreTest, DeletedLastMacroStaysInTheFileButIsIgnored) {
    fill({u"Fire", u"Jump"});
    store_.Load(true);
    const AssignmentRecord jump = store_.slot(1);
    EXPECT_EQ(store_.Delete(1), 0);
    ASSERT_TRUE(store_.Save());

    const QByteArray data = fileBytes(store_.path());
    std::array<uint8_t, AssignmentRecord::Size> stored{};
    jump.writeTo(stored);
    EXPECT_EQ(data.mid(2 + 295, 295),
              QByteArray(reinterpret_cast<const char*>(stored.data()), 295));

    MacroStore reloaded(store_.path());
    ASSERT_TRUE(reloaded.Load(true));
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(reloaded.FindByName(u"Jump"), -1);
    EXPECT_EQ(reloaded.lines(), std::vector<std::u16string>{u"Fire"});
}

// Sixteen units fill slot 0's name area (bytes 2–33) with no zero at the end, and the checksum is
// made valid again. The load then sends listReset once, and both the list line and FindByName see
// the name cut to 15 units.
TEST_F(StoreTest, RefreshingTheListTerminatesSixteenUnitNames) {
    fill({u"x"});
    QByteArray data = fileBytes(store_.path());
    for (int i = 0; i < 16; ++i)
        data[2 + 2 * i] = char('a' + i);
    setChecksum(data, 0xDBDB, 59002);
    writeFile(store_.path(), data);

    MacroStore reloaded(store_.path());
    int resets = 0;
    QObject::connect(&reloaded, &MacroStore::listReset, [&resets] { ++resets; });
    ASSERT_TRUE(reloaded.Load(true));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(reloaded.lines(), std::vector<std::u16string>{u"abcdefghijklmno"});
    EXPECT_EQ(reloaded.FindByName(u"abcdefghijklmno"), 0);
}

// The store's folder path is a regular file, so no folder can be made there. Save fails, and the
// blocking file keeps its single byte.
TEST_F(StoreTest, SaveIntoAnUnwritableFolderFailsAndKeepsNothingHalfWritten) {
    const QString blocker = filePath(QStringLiteral("blocker"));
    writeFile(blocker, "x");
    MacroStore store(blocker + QStringLiteral("/macro.zel"));
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(fileBytes(blocker), QByteArray("x"));
}

// Something the load could not read stays as it is: the empty store that stands in for it
// is never saved over it.
TEST_F(StoreTest, AStoreFileThatCouldNotBeReadIsNeverSavedOver) {
    // A named pipe stands at the store path, so Load fails. AddCopy still works in memory, but
    // Save refuses and the pipe stays a non-regular file. Once it is removed, a new Load and Save
    // succeed.
    const QString path = filePath(QStringLiteral("macro.zel"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    MacroStore store(path);
    EXPECT_FALSE(store.Load(false));
    ASSERT_NE(store.AddCopy(u"Fire", macroFunction({keyPress(0x04)})), -1);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(QFileInfo(path).isFile());
    ASSERT_TRUE(QFile::remove(path));
    store.Load(false);
    EXPECT_TRUE(store.Save());
}

// 297 = 295 record bytes + 2 checksum bytes. For an all-zero record the checksum equals the seed
// 0x9999, and reading it back gives an equal record.
TEST_F(StoreTest, AllZeroMacroFileCarriesSeedChecksum) {
    const QString path = filePath(QStringLiteral("zero.macro"));
    ASSERT_TRUE(writeMacroFile(path, AssignmentRecord()));
    const QByteArray data = fileBytes(path);
    ASSERT_EQ(data.size(), 297);
    EXPECT_EQ(data.first(295), QByteArray(295, '\0'));
    EXPECT_EQ(loadLe16(bytes(data).subspan(295)), 0x9999);
    EXPECT_EQ(readMacroFile(path), AssignmentRecord());
}

// A file one byte too long, a checksum whose high byte is off by one, and a file that does not
// exist all read as false.
TEST_F(StoreTest, MacroFilesWithWrongSizeOrChecksumAreRejected) {
    const QString path = filePath(QStringLiteral("fire.macro"));
    AssignmentRecord record = AssignmentRecord::newMacro();
    record.setName(u"Fire");
    ASSERT_TRUE(writeMacroFile(path, record));
    const QByteArray good = fileBytes(path);

    QByteArray longer = good + QByteArray(1, '\0');
    writeFile(path, longer);
    EXPECT_FALSE(readMacroFile(path));
    QByteArray badSum = good;
    badSum[296] = char(badSum[296] + 1);
    writeFile(path, badSum);
    EXPECT_FALSE(readMacroFile(path));
    EXPECT_FALSE(readMacroFile(filePath(QStringLiteral("missing.macro"))));
}

// ExportCurrent refuses a record with no name and one with no items. The written file then reads
// back equal to the current record, repeat count 7 included.
TEST_F(StoreTest, ExportWritesTheCurrentRecordAndRefusesUnnamedOrEmpty) {
    const QString path = filePath(QStringLiteral("out.macro"));
    AssignmentRecord& current = store_.current();
    EXPECT_FALSE(store_.ExportCurrent(path)); // unnamed, no items
    current.setName(u"Fire");
    EXPECT_FALSE(store_.ExportCurrent(path)); // no items
    current.function() = macroFunction({keyPress(4), keyRelease(4)});
    current.setRepeatCount(7);
    ASSERT_TRUE(store_.ExportCurrent(path));
    EXPECT_EQ(readMacroFile(path), current);
}

} // namespace
} // namespace kovrant::macro::test
