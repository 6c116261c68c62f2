#include "platform/storage/WholeFile.h"

#include "platform/storage/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

using namespace kovrant::storage;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lowers the largest file this process may write, as a full disk would, for one scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

TEST(WholeFile, FailedWriteLeavesTheOldFileWholeAndNoLeftovers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("macro.zel"));
    ASSERT_TRUE(writeWhole(path, QByteArray(100, 'a')));
    {
        FileSizeLimit full(4096);
        EXPECT_FALSE(writeWhole(path, QByteArray(64 * 1024, 'b')));
        // Cut off partway, below the 16 KiB a buffered writer holds back.
        EXPECT_FALSE(writeWhole(path, QByteArray(8 * 1024, 'b')));
        EXPECT_FALSE(writeWhole(path, QByteArray(4097, 'b')));
        EXPECT_TRUE(writeWhole(dir.filePath(QStringLiteral("fits")), QByteArray(4096, 'f')));
    }
    EXPECT_EQ(contents(dir.filePath(QStringLiteral("fits"))), QByteArray(4096, 'f'));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("fits"))));
    {
        // A write small enough to wait in a buffer must fail as well, not leave an empty
        // file in place of the old one.
        FileSizeLimit full(8);
        EXPECT_FALSE(writeWhole(path, QByteArray(26, 'c')));
    }
    EXPECT_EQ(contents(path), QByteArray(100, 'a'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("macro.zel")});
}

TEST(WholeFile, CreatesTheMissingFolderPrivateToTheUser) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/lightSyncData.bin"));
    ASSERT_TRUE(writeWhole(path, QByteArray(50, '\0')));
    EXPECT_EQ(contents(path).size(), 50);
    EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("config"))) & 0x0077, 0);
}

TEST(WholeFile, ReadExactlyRejectsOtherSizes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    ASSERT_TRUE(writeWhole(path, QByteArray(10, 'x')));
    EXPECT_TRUE(readExactly(path, 10));
    EXPECT_FALSE(readExactly(path, 9));
    EXPECT_FALSE(readExactly(path, 11));
    EXPECT_FALSE(readExactly(dir.filePath(QStringLiteral("missing")), 10));
}

// A FIFO, a folder or a device where a stored file belongs is no file: reading it answers
// at once instead of waiting for a writer that never comes.
TEST(WholeFile, ReadsOnlyRegularFiles) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("macro.zel"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("Default1.RV31"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const std::pair<QString, const char*> cases[] = {
        {fifo, "it is not a regular file"},
        {folder, "it is a folder"},
        {QStringLiteral("/dev/null"), "it is not a regular file"}};
    for (const auto& [path, problem] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(readAtMost(path, 1024));
        EXPECT_FALSE(readExactly(path, 0));
        const ExactRead read = readExact(path, 0);
        EXPECT_EQ(read.state, ExactRead::State::Unreadable);
        EXPECT_EQ(read.problem, QLatin1String(problem));
        QString why;
        EXPECT_EQ(checkRegularFile(path, &why), FileState::Unreadable);
        EXPECT_EQ(why, QLatin1String(problem));
    }
    // Nothing there is no problem of its own: the store starts anew.
    EXPECT_EQ(readExact(dir.filePath(QStringLiteral("none")), 0).state, ExactRead::State::Missing);
    EXPECT_EQ(checkRegularFile(dir.filePath(QStringLiteral("none"))), FileState::Missing);
}

TEST(IniFile, ReadsLikeThePrivateProfileFunctions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config_Main.ini"));
    ASSERT_TRUE(writeWhole(path, "; comment\r\n[setting]\r\nlanguage = 7\r\nName=\"Quoted\"\r\n"
                                 "Bad=x12\r\nNeg=-1\r\nTail=12abc\r\n[Other]\r\nLanguage=3\r\n"));
    IniFile ini(path);
    EXPECT_EQ(ini.readInt(QStringLiteral("Setting"), QStringLiteral("LANGUAGE"), -1), 7);
    EXPECT_EQ(ini.readString(QStringLiteral("SETTING"), QStringLiteral("name"), {}),
              QStringLiteral("Quoted"));
    EXPECT_EQ(ini.readInt(QStringLiteral("Setting"), QStringLiteral("Bad"), -1), 0);
    EXPECT_EQ(ini.readInt(QStringLiteral("Setting"), QStringLiteral("Neg"), 5), -1);
    EXPECT_EQ(ini.readInt(QStringLiteral("Setting"), QStringLiteral("Tail"), 5), 12);
    EXPECT_EQ(ini.readInt(QStringLiteral("Setting"), QStringLiteral("Missing"), -1), -1);
    EXPECT_EQ(IniFile(dir.filePath(QStringLiteral("none.ini")))
                  .readInt(QStringLiteral("Setting"), QStringLiteral("Language"), -1),
              -1);
}

// A key belongs to the section above it and to no other: the same key in the next section,
// or before any section, neither reads nor is written for it.
TEST(IniFile, AKeyCountsOnlyInItsOwnSection) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config_RV31.ini"));
    ASSERT_TRUE(writeWhole(path, "Key=0\n[Setting]\nOther=1\n[Next]\nKey=2\n"));
    IniFile ini(path);
    EXPECT_EQ(ini.readInt(QStringLiteral("Setting"), QStringLiteral("Key"), -1), -1);
    EXPECT_EQ(ini.readInt(QStringLiteral("Next"), QStringLiteral("Key"), -1), 2);
    ASSERT_TRUE(ini.writeInt(QStringLiteral("Setting"), QStringLiteral("Key"), 1));
    EXPECT_EQ(contents(path), QByteArray("Key=0\n[Setting]\nOther=1\nKey=1\n[Next]\nKey=2\n"));
    EXPECT_EQ(ini.readInt(QStringLiteral("Setting"), QStringLiteral("Key"), -1), 1);
}

TEST(IniFile, WritingOneKeyKeepsEverythingElse) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config_RV31.ini"));
    ASSERT_TRUE(
        writeWhole(path, "[Setting]\nActiveProfile=1\nUnknown=keep\n; note\n\n[Extra]\nA=1\n"));
    IniFile ini(path);
    ASSERT_TRUE(ini.writeInt(QStringLiteral("SETTING"), QStringLiteral("activeprofile"), 3));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("Setting"), QStringLiteral("New"), QStringLiteral("v")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Added"), QStringLiteral("K"), QStringLiteral("w")));
    EXPECT_EQ(contents(path),
              QByteArray("[Setting]\nactiveprofile=3\nUnknown=keep\nNew=v\n; note\n\n"
                         "[Extra]\nA=1\n[Added]\nK=w\n"));
}

// Managed dotfiles: a stored file that is a link is written where the link points, and a
// file keeps the permissions its owner gave it.
TEST(WholeFile, WritesThroughALinkAndKeepsThePermissions) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("elsewhere.ini"));
    const QString link = dir.filePath(QStringLiteral("Config_Main.ini"));
    ASSERT_TRUE(writeWhole(real, "old"));
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(writeWhole(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(real), "new");
    EXPECT_EQ(QFile::permissions(real) & 0x0077, 0);
    EXPECT_FALSE(writeWhole(dir.path(), "x")) << "a folder is never replaced";
    // The rename is what failed there: the bytes written beside it are gone again.
    const QString folder = dir.filePath(QStringLiteral("Default1.RV31"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(writeWhole(folder, "x"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Default1.RV31.*")}, QDir::AllEntries),
              QStringList());
}

// Lines in another encoding than UTF-8 (a Latin-1 comment from an old editor) keep their
// bytes; a file that is there but cannot be read is not replaced by the one key.
TEST(IniFile, WritingOneKeyKeepsBytesAndUnreadableFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config_RV31.ini"));
    ASSERT_TRUE(writeWhole(path, "; caf\xE9\n[Setting]\nActiveProfile=1\nName=\xFF\xFE\n"));
    IniFile ini(path);
    ASSERT_TRUE(ini.writeInt(QStringLiteral("Setting"), QStringLiteral("ActiveProfile"), 2));
    EXPECT_EQ(contents(path), QByteArray("; caf\xE9\n[Setting]\nActiveProfile=2\nName=\xFF\xFE\n"));

    const QByteArray tooLarge = "[Setting]\nActiveProfile=1\n" + QByteArray(2 << 20, ';');
    ASSERT_TRUE(writeWhole(path, tooLarge));
    EXPECT_FALSE(ini.writeInt(QStringLiteral("Setting"), QStringLiteral("ActiveProfile"), 4));
    EXPECT_EQ(contents(path), tooLarge);
}
