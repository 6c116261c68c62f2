/*
 * Tests ProfileStore in a fresh temporary folder per test, once for every profile format and
 * separately for a few fixed models. Each test loads a store, edits the in-memory records as raw
 * bytes, then checks what save, load, transfer and the active-profile calls leave on disk and in
 * memory. Damaged or unreadable files are observed through the onFileProblem callback, which the
 * tests set before the load that should trigger it. The helpers read whole files and write UTF-16
 * text straight into record bytes, where the store's own name and linked-program readers find it.
 */
#include "device/ProfileStore.h"

#include "platform/storage/Checksum16.h"
#include "platform/storage/IniFile.h"
#include "platform/storage/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

using namespace kovrant;

namespace {

// A path that cannot be opened gives an empty array instead of a failure, so a missing file reads
// as zero bytes.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies the store's in-memory record so records can be compared with each other and with file
// contents by ==.
QByteArray recordBytes(const ProfileStore& store, int profile) {
    const auto record = store.record(profile);
    return QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
}

// Writes each code unit as a 16-bit value at byte 2*i with no terminator, so "Mine" covers bytes 0
// to 7 and anything after them stays as it was.
void writeUtf16(std::span<uint8_t> at, std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        storeLe16(at.subspan(2 * i), text[i]);
}

// Each test gets its own QTemporaryDir, removed when the test ends, so stores never see each
// other's files.
class ProfileStoreTest : public ::testing::TestWithParam<ProfileFormat> {
protected:
    // Passes no defaults builder; ModelDefaultsComeFromItsBuilder is the only test here that
    // supplies one.
    ProfileStore makeStore(const ProfileFormat& format) {
        return ProfileStore(format, dir.path(), {});
    }
    QTemporaryDir dir;
};

} // namespace

// load() is false on an empty folder, yet it writes all the defaults; profile p is named
// PROFILE(p+1), so index 3 is PROFILE4, and the second load succeeds because those files read back
// valid.
TEST_P(ProfileStoreTest, FreshFolderGetsFiveDefaultProfiles) {
    ProfileStore store = makeStore(GetParam());
    EXPECT_FALSE(store.load());
    for (int p = 0; p < ProfileStore::ProfileCount; ++p) {
        const QByteArray onDisk = fileBytes(store.profilePath(p));
        ASSERT_EQ(size_t(onDisk.size()), GetParam().recordSize) << p;
        EXPECT_TRUE(store.isValidRecord(
            std::span(reinterpret_cast<const uint8_t*>(onDisk.constData()), onDisk.size())));
        EXPECT_EQ(store.profileName(p), QStringLiteral("PROFILE%1").arg(p + 1));
        EXPECT_TRUE(store.linkedProgram(p).empty());
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Default3") + GetParam().extension)));
    EXPECT_TRUE(store.load()) << "files written as defaults read back as valid";
}

// A custom name saved first makes the reset to defaults visible as the name falling back to
// PROFILE2.
TEST_P(ProfileStoreTest, ADamagedFileIsSetAsideReportedAndReplacedByDefaults) {
    ProfileStore store = makeStore(GetParam());
    store.load();
    writeUtf16(store.record(1), u"Mine");
    store.save(1);
    std::vector<storage::StoredFileProblem> problems;
    store.onFileProblem = [&problems](const auto& problem) { problems.push_back(problem); };
    QByteArray badSum = fileBytes(store.profilePath(1));
    const QByteArray valid = badSum;
    // Flips the lowest bit of byte 100 and keeps the size, so only the content check can reject
    // this copy.
    badSum[100] = char(badSum[100] ^ 1);
    // The three variants are one byte too long, one byte short, and the right size with a bad sum;
    // problems is cleared each round so each round must report exactly one.
    for (const QByteArray& damaged : {valid + '\0', valid.chopped(1), badSum}) {
        ASSERT_TRUE(storage::writeWhole(store.profilePath(1), damaged));
        problems.clear();
        EXPECT_FALSE(store.load(1));
        EXPECT_EQ(store.profileName(1), QStringLiteral("PROFILE2"));
        EXPECT_EQ(size_t(fileBytes(store.profilePath(1)).size()), GetParam().recordSize);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].path, store.profilePath(1));
        EXPECT_EQ(fileBytes(problems[0].keptAs), damaged);
    }
}

// The false flag exports profile 0 and the true flag imports into profile 3, and the whole record
// has to survive the round trip.
TEST_P(ProfileStoreTest, ExportThenImportGivesAnIdenticalRecord) {
    ProfileStore store = makeStore(GetParam());
    store.load();
    writeUtf16(store.record(0), u"Raid night");
    writeUtf16(store.record(0).subspan(ProfileStore::LinkedProgramOffset), u"/usr/games/quake");
    // recordSize - 3 is the last byte before the two trailing checksum bytes that
    // ModelDefaultsComeFromItsBuilder checks.
    store.record(0)[GetParam().recordSize - 3] = 0x5A; // a model byte
    const QString exported = dir.filePath(QStringLiteral("export") + GetParam().extension);
    ASSERT_TRUE(store.transferProfileFile(false, 0, exported));
    ASSERT_TRUE(store.transferProfileFile(true, 3, exported));
    EXPECT_EQ(recordBytes(store, 3), recordBytes(store, 0));
    EXPECT_EQ(store.profileName(3), QStringLiteral("Raid night"));
    EXPECT_EQ(store.linkedProgram(3), u"/usr/games/quake");
}

// gtest allows only letters, digits and underscores in parameter names, so "RV84-1" becomes
// "RV841".
INSTANTIATE_TEST_SUITE_P(EveryModel, ProfileStoreTest, ::testing::ValuesIn(profileFormats()),
                         [](const auto& testParam) {
                             std::string name = testParam.param.model;
                             std::erase(name, '-');
                             return name;
                         });

// What the shell asks about before a reload: an edit counts until it is saved or loaded
// over, an edit undone by hand does not, and a save that did not reach the disk keeps it.
TEST_P(ProfileStoreTest, UnsavedChangesLastUntilSavedOrReloaded) {
    ProfileStore store = makeStore(GetParam());
    store.load();
    EXPECT_FALSE(store.hasUnsavedChanges());
    writeUtf16(store.record(2), u"Mine");
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.hasUnsavedChanges(2));
    EXPECT_FALSE(store.hasUnsavedChanges(1));
    // PROFILE3 is profile 2's default name and covers all four units of "Mine", restoring the
    // record byte for byte, so changes have to be judged by content and not by whether a write
    // happened.
    writeUtf16(store.record(2), u"PROFILE3");
    EXPECT_FALSE(store.hasUnsavedChanges()) << "an edit undone by hand is no change";

    writeUtf16(store.record(2), u"Mine");
    ASSERT_TRUE(QFile::remove(store.profilePath(2)));
    // A folder at the profile path makes the save fail, and the edit must still count as unsaved
    // afterwards.
    ASSERT_TRUE(QDir().mkdir(store.profilePath(2))); // the save cannot replace a folder
    EXPECT_FALSE(store.save(2));
    EXPECT_TRUE(store.hasUnsavedChanges(2));
    ASSERT_TRUE(QDir().rmdir(store.profilePath(2)));
    EXPECT_TRUE(store.save(2));
    EXPECT_FALSE(store.hasUnsavedChanges());

    writeUtf16(store.record(4), u"Gone");
    // Reloading profile 4 throws away the unsaved edit and brings back the default name.
    store.load(4);
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(store.profileName(4), QStringLiteral("PROFILE5"));
}

// A file that could not be read whole stays as it is: the defaults that stand in for it are
// never saved over it, nor is the one key over a configuration file too large to read.
TEST(ProfileStore, AFileThatWasNotReadWholeIsNeverSavedOver) {
    QTemporaryDir dir;
    ProfileStore store(*findProfileFormat("RV31"), dir.path(), {});
    // A FIFO is not a regular file, so profile 2 cannot be read whole.
    ASSERT_EQ(::mkfifo(QFile::encodeName(store.profilePath(2)).constData(), 0600), 0);
    // The header is followed by 2 << 20 = 2,097,152 padding bytes, which the store treats as too
    // large to read.
    const QByteArray tooLarge = "[Setting]\nActiveProfile=1\n" + QByteArray(2 << 20, ';');
    ASSERT_TRUE(storage::writeWhole(store.configPath(), tooLarge));
    std::vector<storage::StoredFileProblem> problems;
    store.onFileProblem = [&](const storage::StoredFileProblem& p) { problems.push_back(p); };
    store.load();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, storage::StoredFileProblem::Kind::Unreadable);

    writeUtf16(store.record(2), u"Mine");
    writeUtf16(store.record(3), u"Kept");
    // Saving everything fails because profile 2 stays unwritable, yet profile 3 still saves on its
    // own.
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save(2));
    EXPECT_TRUE(store.save(3));
    EXPECT_FALSE(QFileInfo(store.profilePath(2)).isFile()) << "the FIFO is still there";
    EXPECT_TRUE(store.hasUnsavedChanges(2));
    EXPECT_FALSE(store.saveActiveProfile(3));
    // The refused active-profile save leaves the oversized configuration byte for byte as it was.
    EXPECT_EQ(fileBytes(store.configPath()), tooLarge);
    EXPECT_TRUE(store.hasUnsavedChanges());

    // Once the file can be read, saves go through again.
    ASSERT_TRUE(QFile::remove(store.profilePath(2)));
    // With the FIFO gone, reloading profile 2 lets the following save write it as a regular file.
    store.load(2);
    writeUtf16(store.record(2), u"Mine");
    EXPECT_TRUE(store.save(2));
    EXPECT_EQ(fileBytes(store.profilePath(2)), recordBytes(store, 2));
}

// Each store has its own subfolder; the two formats share a record size, so only the seed in the
// checksum can tell the RV84-1 export apart, and the refused import leaves the record untouched.
TEST(ProfileStore, SameSizeOtherModelIsRefusedByItsSeed) {
    QTemporaryDir dir;
    ProfileStore rv841(*findProfileFormat("RV84-1"), dir.filePath(QStringLiteral("a")), {});
    ProfileStore rv842(*findProfileFormat("RV84-2"), dir.filePath(QStringLiteral("b")), {});
    rv841.load();
    rv842.load();
    writeUtf16(rv842.record(2), u"Keep");
    const QByteArray before = recordBytes(rv842, 2);
    const QString path = dir.filePath(QStringLiteral("p.RV84-1"));
    ASSERT_TRUE(rv841.transferProfileFile(false, 0, path));
    EXPECT_FALSE(rv842.transferProfileFile(true, 2, path));
    EXPECT_EQ(recordBytes(rv842, 2), before);
    EXPECT_FALSE(rv842.transferProfileFile(true, 2, dir.filePath(QStringLiteral("missing"))));
}

// The export path runs through a regular file as if it were a folder, so the write cannot succeed.
TEST(ProfileStore, ExportThatCannotBeWrittenReportsFailure) {
    QTemporaryDir dir;
    ProfileStore store(*findProfileFormat("RV97"), dir.path(), {});
    store.load();
    ASSERT_TRUE(storage::writeWhole(dir.filePath(QStringLiteral("file")), "x"));
    EXPECT_FALSE(
        store.transferProfileFile(false, 0, dir.filePath(QStringLiteral("file/under/it.RV97"))));
}

// Section and key match without regard to case; 5 and -1 fall outside 0 to 4 and give 0, as do a
// missing key and a missing file.
TEST(ProfileStore, ActiveProfileOutsideTheRangeFallsBackToZero) {
    QTemporaryDir dir;
    ProfileStore store(*findProfileFormat("RV62"), dir.path(), {});
    EXPECT_EQ(store.loadActiveProfile(), 0) << "no configuration file";
    const struct {
        const char* content;
        int expected;
    } cases[] = {{"[Setting]\n", 0},
                 {"[Setting]\nActiveProfile=3\n", 3},
                 {"[SETTING]\nactiveprofile=4\n", 4},
                 {"[Setting]\nActiveProfile=5\n", 0},
                 {"[Setting]\nActiveProfile=-1\n", 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(storage::writeWhole(store.configPath(), c.content));
        EXPECT_EQ(store.loadActiveProfile(), c.expected) << c.content;
    }
    store.saveActiveProfile(2);
    EXPECT_EQ(store.loadActiveProfile(), 2);
    EXPECT_TRUE(store.configPath().endsWith(QStringLiteral("/config_RV62.ini")));
}

// Default6 lies beyond the store's own files and lower-case default1 differs in case, so both
// count as foreign; the second delete shows that files already gone are no error, and the
// configuration written above is deleted too.
TEST(ProfileStore, ForeignPathsAndDeletion) {
    QTemporaryDir dir;
    ProfileStore store(*findProfileFormat("RV31"), dir.path(), {});
    store.load();
    store.saveActiveProfile(1);
    EXPECT_FALSE(store.isForeignProfilePath(store.profilePath(4)));
    EXPECT_TRUE(store.isForeignProfilePath(dir.filePath(QStringLiteral("Default6.RV31"))));
    EXPECT_TRUE(store.isForeignProfilePath(dir.filePath(QStringLiteral("default1.RV31"))));
    store.deleteStoredData();
    store.deleteStoredData(); // missing files are no error
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The builder sets profile 4's model byte to 0x10 + 4 = 0x14, and the trailing checksum still
// matches, so the store computes the sum over seed and record after the builder has run.
TEST(ProfileStore, ModelDefaultsComeFromItsBuilder) {
    QTemporaryDir dir;
    const ProfileFormat& format = *findProfileFormat("RV97");
    ProfileStore store(format, dir.path(), [](int profile, std::span<uint8_t> record) {
        ProfileStore::fillGenericDefaults(profile, record);
        record[ProfileStore::ModelOffset] = uint8_t(0x10 + profile);
    });
    store.load();
    EXPECT_EQ(store.record(4)[ProfileStore::ModelOffset], 0x14);
    const auto record = store.record(4);
    EXPECT_EQ(loadLe16(record.subspan(format.recordSize - 2)),
              checksum16(format.recordSeed, record.first(format.recordSize - 2)));
}
