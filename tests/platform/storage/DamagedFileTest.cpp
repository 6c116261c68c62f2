/*
 * Tests how a damaged stored file is set aside and how a lock file keeps two holders apart.
 * setDamagedFileAside moves the file to a sibling named with a "damaged-" suffix. It reports the
 * new path, or a problem text. Of its own timestamped copies, only the newest three are kept. For
 * a symlink, the link stays in place and the copy of its target lands beside the link. FileLock
 * waits up to its timeout for another holder and leaves the lock file behind once it is released.
 */
#include "platform/storage/DamagedFile.h"

#include "platform/storage/FileLock.h"
#include "platform/storage/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace kovrant::storage;
using namespace std::chrono_literals;

namespace {

// Yields an empty array when the file cannot be opened, so a missing copy fails the comparison
// instead of the test.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Damage found again and again (several times in one second, too) never overwrites an
// earlier copy, and only the newest few stay.
TEST(DamagedFile, SetAsideKeepsTheNewestCopiesUnderDistinctNames) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("macro.zel"));
    // This name starts like a kept copy but lacks the timestamp form, and the last check shows
    // that pruning leaves it alone.
    ASSERT_TRUE(writeWhole(dir.filePath(QStringLiteral("macro.zel.damaged-other")), "x"));
    std::set<QString> names;
    // The six rounds run within moments, so several land in the same second and need the "-N"
    // suffix that the pattern allows.
    for (char round = '1'; round <= '6'; ++round) {
        ASSERT_TRUE(writeWhole(path, QByteArray(10, round)));
        const KeptCopy kept = setDamagedFileAside(path);
        ASSERT_FALSE(kept.path.isEmpty()) << kept.problem.toStdString();
        EXPECT_TRUE(kept.problem.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path)) << "moved, not copied";
        EXPECT_EQ(contents(kept.path), QByteArray(10, round));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^macro\\.zel\\.damaged-\\d{8}-\\d{6}(-\\d+)?$"))
                .match(QFileInfo(kept.path).fileName())
                .hasMatch())
            << kept.path.toStdString();
        names.insert(kept.path);
    }
    // Six distinct paths mean that no round reused an earlier copy's name.
    EXPECT_EQ(names.size(), 6u);
    QStringList kept;
    // The "damaged-2*" glob excludes "damaged-other". Each copy's first byte tells which round
    // wrote it.
    for (const QString& name :
         QDir(dir.path()).entryList({QStringLiteral("macro.zel.damaged-2*")}, QDir::Files))
        kept << QString::fromLatin1(contents(dir.filePath(name)).left(1));
    kept.sort();
    // Of the six rounds only 4, 5 and 6 remain, so the oldest copies were pruned first.
    EXPECT_EQ(kept, (QStringList{"4", "5", "6"}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("macro.zel.damaged-other"))));
}

// A managed dotfile: the link in the configuration folder stays, so the next save still
// writes where it points, and the copy holds what the target held.
TEST(DamagedFile, ALinkStaysAndItsTargetIsCopied) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dotfiles")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("config")));
    const QString target = dir.filePath(QStringLiteral("dotfiles/macro.zel"));
    const QString link = dir.filePath(QStringLiteral("config/macro.zel"));
    ASSERT_TRUE(writeWhole(target, "damaged"));
    ASSERT_TRUE(QFile::link(target, link));

    const KeptCopy kept = setDamagedFileAside(link);
    ASSERT_FALSE(kept.path.isEmpty()) << kept.problem.toStdString();
    // The copy sits in the link's folder, not beside the target in dotfiles.
    EXPECT_EQ(QFileInfo(kept.path).dir(), QDir(dir.filePath(QStringLiteral("config"))));
    EXPECT_EQ(contents(kept.path), "damaged");
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A save after the set-aside still reaches the target, which proves the link was not replaced
    // by a regular file.
    ASSERT_TRUE(writeWhole(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), "new");
}

TEST(FileLock, ASecondHolderWaitsForTheFirst) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/macro.zel.lock"));
    {
        // With a 0 ms timeout the lock is taken at once or not at all.
        const FileLock first(path, 0ms);
        ASSERT_TRUE(first.held()) << first.problem().toStdString();
        // Even within one process the second lock waits its 50 ms and then gives up with a reason.
        const FileLock second(path, 50ms);
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.problem().contains("locked by another process"));
    }
    // Both locks have left scope, so the path is free again.
    EXPECT_TRUE(FileLock(path, 0ms).held());
    EXPECT_TRUE(QFileInfo::exists(path)) << "the lock file stays";
}
