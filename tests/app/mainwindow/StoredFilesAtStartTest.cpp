// Stored files the program finds damaged or unreadable when it starts, or when a device
// attaches: each is said in a message box, a damaged one kept beside its replacement.
#include "MainWindowFixture.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kovrant {
namespace {

using test::MainWindowFixture;

// One case: the file planted in the configuration folder before start, how many bad bytes it gets,
// and the exact text the single message box must show.
struct AtStart {
    const char* file;
    qint64 size; // filled with bytes that fail the file's checks; 0 for a FIFO
    const char* message;
};

// True only when stat succeeds and the path is a FIFO, so the check can tell that the program left
// the unusable file in place rather than putting a regular file there.
bool isFifo(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

TEST(StoredFilesAtStartTest, EachDamagedOrUnreadableFileIsSaidInAMessageBox) {
    const AtStart cases[] = {
        {"macro.zel", 59004,
         "macro.zel was damaged and has been replaced by a new one. The damaged file is kept "
         "beside it, with this added to its name:"},
        {"lightSyncData.bin", 50,
         "lightSyncData.bin was damaged and has been replaced by a new one. The damaged file is "
         "kept beside it, with this added to its name:"},
        // Read when the mouse attaches, inside a device operation.
        {"Default1.RV31", 22351,
         "Default1.RV31 was damaged and has been replaced by a new one. The damaged file is "
         "kept beside it, with this added to its name:"},
        {"macro.zel", 0,
         "macro.zel cannot be used and has been left as it is. Defaults are used in its place."},
    };
    // One buffer as long as the largest case; each case writes its first c.size bytes. For
    // example, lightSyncData.bin gets 50 bytes, and the kept copy is later compared with those
    // same 50 bytes.
    const QByteArray damaged(59004, '\x5a');
    for (const AtStart& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.size ? "" : " (FIFO)"));
        // The fixture calls this with the configuration folder, whose path already ends in a
        // separator. A size of 0 makes a FIFO instead of a file, and a failed assertion here only
        // leaves the lambda.
        const auto prepare = [&c, &damaged](const QString& folder) {
            const QString path = folder + QLatin1String(c.file);
            if (c.size == 0) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                return;
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(damaged.left(c.size));
        };
        // Created before the fixture so that boxes shown while the window is being built are
        // answered with OK and recorded.
        MainWindowFixture::BoxAnswerer answerer(QStringLiteral("BUTTON_OK"));
        MainWindowFixture f(
            {[](DeviceHost& host) { return std::make_unique<TClassDevice20XB3>(host); }},
            {.demo = false, .plugged = {"RV31"}, .prepare = prepare});
        ASSERT_TRUE(f.window().constructed());
        // Waits up to 5 s for the first box, then 100 ms more so that a second box would be seen
        // before exactly one is required.
        ASSERT_TRUE(QTest::qWaitFor([&answerer] { return !answerer.boxes().empty(); }, 5000));
        QTest::qWait(100);
        ASSERT_EQ(answerer.boxes().size(), 1u);
        const QString message = answerer.boxes()[0].message;
        EXPECT_EQ(message, QLatin1String(c.message));

        const QDir folder(f.configFolder());
        // The damaged copy is found by the ".damaged-*" pattern; the box's message1 holds the
        // suffix, so the copy's name is the file name plus message1.
        const QStringList kept =
            folder.entryList({QLatin1String(c.file) + QStringLiteral(".damaged-*")});
        if (c.size == 0) {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(isFifo(folder.filePath(QLatin1String(c.file))));
            continue;
        }
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(QLatin1String(c.file) + answerer.boxes()[0].message1, kept[0]);
        QFile copy(folder.filePath(kept[0]));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), damaged.left(c.size));
        // The new file in the original's place has the damaged file's length, e.g. 22351 bytes for
        // Default1.RV31.
        EXPECT_EQ(QFileInfo(folder.filePath(QLatin1String(c.file))).size(), c.size);
    }
}

} // namespace
} // namespace kovrant
