/*
 * Exercises LightSyncStore loading and saving real files in temporary folders. A missing file,
 * even in a missing folder, is written with the default record. Any file that is not exactly one
 * valid record is set aside with its bytes kept, reported once through onFileProblem, and replaced
 * by the defaults. A path the load could not read is never saved over, and effectIndex treats
 * unknown effects as Static.
 */
#include "app/lightsync/LightSyncStore.h"

#include "device/LightSyncRecord.h"
#include "platform/storage/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

using namespace kovrant;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray asBytes(const LightSyncRecord& record) {
    const auto bytes = record.toFile();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

TEST(LightSyncStore, MissingFolderIsRecreatedWithTheDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/lightSyncData.bin"));
    LightSyncStore store(path);
    store.LoadLightSync();
    const QByteArray bytes = fileBytes(path);
    // The default image is 50 bytes, with a little-endian checksum in bytes 48 and 49 and fixed
    // leading bytes.
    ASSERT_EQ(bytes.size(), 50);
    EXPECT_EQ(uint8_t(bytes[48]) | uint8_t(bytes[49]) << 8, 0x64EE);
    EXPECT_EQ(bytes.left(4), QByteArray("\x01\x00\x03\x01", 4));
    EXPECT_EQ(store.saved(), LightSyncRecord{});
    EXPECT_EQ(store.working(), store.saved());
}

TEST(LightSyncStore, InvalidFilesAreSetAsideAndReplacedByTheDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lightSyncData.bin"));
    LightSyncRecord custom;
    custom.effect = LightSyncRecord::Blink;
    custom.kindMask = 0x3;
    custom.colour = 0x00FF00;
    const QByteArray valid = asBytes(custom);
    QByteArray badSum = valid;
    // Flipping one bit in byte 10 keeps the length right but breaks the checksum.
    badSum[10] = char(badSum[10] ^ 1);
    const QByteArray longer = valid + '\0'; // checksum still right in bytes 48 and 49
    // Four rejected inputs: one byte too long (the checksum still matches, so the length alone
    // rejects it), one byte short, a bad checksum, and empty. Each must leave the defaults in
    // memory and in the file, and keep the original bytes at keptAs.
    for (const QByteArray& content : {longer, valid.left(49), badSum, QByteArray()}) {
        ASSERT_TRUE(storage::writeWhole(path, content));
        LightSyncStore store(path);
        std::vector<storage::StoredFileProblem> problems;
        store.onFileProblem = [&problems](const auto& problem) { problems.push_back(problem); };
        store.LoadLightSync();
        EXPECT_EQ(store.saved(), LightSyncRecord{});
        EXPECT_EQ(fileBytes(path), asBytes(LightSyncRecord{}));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(fileBytes(problems[0].keptAs), content);
    }
    // A valid image loads unchanged, so the rejections above are not caused by the record's
    // contents.
    ASSERT_TRUE(storage::writeWhole(path, valid));
    LightSyncStore store(path);
    store.LoadLightSync();
    EXPECT_EQ(store.saved(), custom);
}

// Something the load could not read stays as it is: the defaults standing in for it are
// never saved over it.
TEST(LightSyncStore, AFileThatCouldNotBeReadIsNeverSavedOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lightSyncData.bin"));
    // A FIFO exists at the path but is not a regular file. The load cannot read it, the save
    // refuses, and nothing replaces it; once it is removed, the load sees a missing file and the
    // save succeeds.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    LightSyncStore store(path);
    store.LoadLightSync();
    EXPECT_FALSE(store.SaveLightSync());
    EXPECT_FALSE(QFileInfo(path).isFile());
    ASSERT_TRUE(QFile::remove(path));
    store.LoadLightSync();
    EXPECT_TRUE(store.SaveLightSync());
}

TEST(LightSyncRecord, EffectsAboveBlinkCountAsStatic) {
    LightSyncRecord record;
    // 7 lies above Blink, so effectIndex gives Static.
    record.effect = 7;
    EXPECT_EQ(record.effectIndex(), LightSyncRecord::Static);
    record.effect = LightSyncRecord::Blink;
    EXPECT_EQ(record.effectIndex(), LightSyncRecord::Blink);
}
