/*
 * Tests that decodePath and encodePath carry a file name's raw bytes through a QString and back
 * without loss, even when the bytes are not valid UTF-8. Writing, reading and stat go through
 * those same bytes. The test also checks that unreadableFileReason gives short reasons for
 * missing, folder and non-regular paths, and passes the system's own error text through for a link
 * loop.
 */
#include "platform/storage/FilePath.h"

#include "platform/storage/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kovrant::storage;

TEST(FilePath, EveryByteOfANameSurvivesTheRoundTrip) {
    // A plain UTF-8 decode would replace the invalid sequences below with U+FFFD and lose them, so
    // each name must come back byte for byte.
    const QByteArray names[] = {
        "/home/ren/profile.RV31",
        "/tmp/caf\xc3\xa9/\xe3\x83\x9e\xe3\x82\xaf\xe3\x83\xad.macro", // valid UTF-8
        "/tmp/latin1-caf\xe9.RV31",                                    // a lone Latin-1 byte
        "/tmp/\xff\xfe",                                               // never UTF-8
        "/tmp/over\xc0\xaflong",                                       // overlong '/'
        "/tmp/surrogate\xed\xa0\x80",                                  // an encoded surrogate
        "/tmp/cut\xe3\x83",                                            // a sequence cut short
    };
    for (const QByteArray& name : names) {
        // Prints the name as hex, so a failure shows exactly which bytes broke.
        SCOPED_TRACE(name.toHex().toStdString());
        EXPECT_EQ(encodePath(decodePath(name)), name);
    }
    // Valid UTF-8 still decodes to the ordinary character, so normal names read naturally as
    // QStrings.
    EXPECT_EQ(decodePath("/tmp/caf\xc3\xa9"), QStringLiteral("/tmp/caf\u00e9"));
}

TEST(FilePath, AFileWithANameThatIsNotUtf8IsWrittenAndReadUnderThatName) {
    QTemporaryDir dir;
    const QByteArray raw = QFile::encodeName(dir.path()) + "/pr\xff\xfe.RV31";
    const QString path = decodePath(raw);
    ASSERT_TRUE(writeWhole(path, "record"));
    struct stat status {};
    // stat with the raw bytes proves that the file on disk has those bytes, not a re-encoded form
    // of them.
    EXPECT_EQ(::stat(raw.constData(), &status), 0) << "the file carries the very bytes given";
    EXPECT_EQ(readAtMost(path, 100), QByteArray("record"));
    EXPECT_EQ(unreadableFileReason(path), QString());
}

TEST(FilePath, SaysWhyAFileCannotBeRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Opening a FIFO for reading would block while it has no writer, so it must be refused before
    // any open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = dir.filePath(QStringLiteral("loop"));
    // The link points at itself, so resolving it fails with the system's "too many levels" error.
    ASSERT_TRUE(QFile::link(loop, loop));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing")), QStringLiteral("no such file")},
        {dir.path(), QStringLiteral("it is a folder")},
        {fifo, QStringLiteral("it is not a regular file")},
        {QStringLiteral("/dev/null"), QStringLiteral("it is not a regular file")},
        {loop, QStringLiteral("Too many levels of symbolic links")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(unreadableFileReason(c.path), c.reason);
    }
}
