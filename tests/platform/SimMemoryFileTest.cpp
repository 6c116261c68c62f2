// Emulators that keep their memory in a state folder across runs, as --sim-state asks:
// each run is a backend from the factory over real files.
#include "platform/hid/HidBackendFactory.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "sim/rv31/Rv31Emulator.h"
#include "sim/rv62/Rv62Emulator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kovrant::platform {
namespace {

using Rv31 = sim::Rv31Emulator;

// Length of the header ahead of the memory image. The expected messages below give 32 + 10537 =
// 10569 bytes for a whole RV31.bin.
constexpr qsizetype HeaderBytes = 32;
// Length of a complete file: the header plus every byte of the emulator's memory.
constexpr qsizetype FileBytes = HeaderBytes + qsizetype(Rv31::MemoryBytes);

// An unreadable or absent file yields "(missing)" rather than an empty array, so an absent file
// never compares equal to the "empty" case's contents.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The ASSERTs here end only this helper on failure; the calling test goes on running.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A page the factory never holds: button 3 of profile 2 becomes "Volume +".
Rv31::Page volumeUpPage(uint8_t repeat = 0) {
    // Starts zeroed and sets only the first six bytes. sealPage runs last so it sees the final
    // content.
    Rv31::Page page{};
    page[0] = 5;
    page[1] = 28;
    // A nonzero repeat gives a page that is still valid but differs from volumeUpPage(), as the
    // run without a state folder needs.
    page[2] = repeat;
    page[3] = 1;
    page[4] = 0xE9;
    page[5] = 0x10;
    Rv31::sealPage(page);
    return page;
}

// Sends report id, profile and page, then the page bytes, padded with zeros or cut to 1 +
// PageReportBytes. It succeeds only when setFeature takes the whole length. Numbers count from
// zero: profile 1, page 2 is profile 2, button 3.
bool writePage(sim::SimDevice& mouse, uint8_t profile, uint8_t page, const Rv31::Page& content) {
    std::vector<uint8_t> report{Rv31::PageReport, profile, page};
    report.insert(report.end(), content.begin(), content.end());
    report.resize(1 + Rv31::PageReportBytes);
    return mouse.setFeature(report) == int(report.size());
}

class SimMemoryFileTest : public ::testing::Test {
protected:
    // One program run: the factory's backend over the listed emulators.
    struct Run {
        std::unique_ptr<HidBackend> backend;
        QStringList reports;

        // Casts the backend to the simulated one and dereferences the device it finds by model
        // name.
        sim::SimDevice& device(const char* model) {
            return *static_cast<SimulatedHidBackend&>(*backend).device(QString::fromLatin1(model));
        }
        Rv31& mouse() { return static_cast<Rv31&>(device("RV31")); }
    };

    std::unique_ptr<Run> start(const QString& list, const QString& folder) {
        // The Run lives on the heap, so the raw pointer the report lambda captures stays valid
        // while the unique_ptr is moved out.
        auto run = std::make_unique<Run>();
        QString error;
        run->backend = createHidBackend(
            list, folder, [r = run.get()](const QString& line) { r->reports << line; }, error);
        // EXPECT rather than ASSERT, so a failed creation is recorded with its error text and the
        // run is still returned.
        EXPECT_TRUE(run->backend) << error.toStdString();
        return run;
    }

    // Not created by the test. The first test checks that nothing, not even this folder, exists
    // before the first change.
    QString folder() const { return dir_.filePath(QStringLiteral("state/sim")); }
    QString rv31File() const { return folder() + QStringLiteral("/RV31.bin"); }

    // A valid RV31.bin holding volumeUpPage() at profile 2, button 3.
    QByteArray goodFile() {
        auto run = start(QStringLiteral("RV31"), folder());
        // The file is read while this run is still alive, because the save happens at the write
        // itself.
        EXPECT_TRUE(writePage(run->mouse(), 1, 2, volumeUpPage()));
        return fileBytes(rv31File());
    }

    // Each test gets a fresh temporary directory, removed when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(SimMemoryFileTest, AWriteReachesTheNextRunAndNothingIsWrittenBeforeTheFirstChange) {
    {
        auto first = start(QStringLiteral("RV31,RV53"), folder());
        Rv31& mouse = first->mouse();
        // A block read and a rewrite of unchanged bytes are both non-changes; the folder must
        // still be absent after them.
        std::vector<uint8_t> read(1 + Rv31::BlockBytes, 0);
        read[0] = Rv31::BlockReport;
        ASSERT_GT(mouse.getFeature(read), 0);
        ASSERT_TRUE(writePage(mouse, 1, 2, Rv31::factoryPages()[2])); // the same bytes again
        EXPECT_FALSE(QFileInfo::exists(folder()));

        ASSERT_TRUE(writePage(mouse, 1, 2, volumeUpPage()));
        // The first real change writes the whole file at once: header plus all memory, 10569
        // bytes.
        EXPECT_EQ(fileBytes(rv31File()).size(), FileBytes);
        // The generic firmware of the RV53 has nothing to keep.
        std::vector<uint8_t> preview(65, 0x11);
        // The RV53 takes this feature write, yet no RV53 file may appear beside RV31.bin.
        preview[0] = 0x20;
        ASSERT_GT(first->device("RV53").setFeature(preview), 0);
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"RV31.bin"});
        // Prints any reports, so an unexpected warning shows in the failure output.
        EXPECT_TRUE(first->reports.isEmpty()) << first->reports.join('\n').toStdString();
    }

    // The first run has ended, so this run loads what it saved from the same folder.
    auto second = start(QStringLiteral("RV31"), folder());
    EXPECT_EQ(second->mouse().page(1, 2), volumeUpPage());
    // An untouched page still holds its factory bytes, so the file restores the whole memory and
    // not just the changed page.
    EXPECT_EQ(second->mouse().page(1, 1), Rv31::factoryPages()[1]);
    EXPECT_TRUE(second->reports.isEmpty()) << second->reports.join('\n').toStdString();

    // Without a state folder the run starts from factory memory and writes nothing.
    const QByteArray kept = fileBytes(rv31File());
    // An empty folder string means no state folder.
    auto plain = start(QStringLiteral("RV31"), QString());
    EXPECT_EQ(plain->mouse().memoryImage(), Rv31().memoryImage());
    // volumeUpPage(1) differs from the saved page, so any save here would change the kept file.
    ASSERT_TRUE(writePage(plain->mouse(), 1, 2, volumeUpPage(1)));
    EXPECT_EQ(fileBytes(rv31File()), kept);
}

TEST_F(SimMemoryFileTest, AFileTheMouseCannotTakeIsRefusedInOneLineAndReplacedByTheNextWrite) {
    // Built by a real run, then altered per case.
    const QByteArray good = goodFile();
    ASSERT_EQ(good.size(), FileBytes);
    QByteArray flipped = good;
    // Flips one memory byte 400 past the header, leaving the header intact so only the checksum
    // check fails.
    flipped[HeaderBytes + 400] = char(flipped[HeaderBytes + 400] ^ 0x01);
    QByteArray otherModel = good;
    // Overwrites the four bytes at offset 8, which the test expects to name the model.
    otherModel.replace(8, 4, "RV97");
    QByteArray otherSize = good;
    // Raising byte 24 by one makes the stored memory size 10538 against the RV31's 10537, per the
    // expected message.
    otherSize[24] = char(otherSize[24] + 1);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* problem;
    };
    const Case cases[] = {
        {"flipped", flipped, "is damaged: its checksum does not match"},
        {"cut short", good.left(good.size() - 1),
         "is damaged: 10568 bytes long where 10569 belong"},
        {"one byte more", good + '\0', "is damaged: 10570 bytes long where 10569 belong"},
        {"other model", otherModel, "holds the memory of the RV97"},
        {"other size", otherSize, "holds 10538 bytes of memory, the RV31 keeps 10537"},
        {"header only", good.left(HeaderBytes), "is damaged: 32 bytes long"},
        {"not ours", QByteArray("[Setting]\nActiveProfile=2\n"), "is not an emulator memory file"},
        {"empty", QByteArray(), "is not an emulator memory file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the good file that the previous case's run left behind.
        writeFile(rv31File(), c.bytes);
        {
            auto run = start(QStringLiteral("RV31"), folder());
            // Exactly one report line for a refused file, however it is damaged.
            ASSERT_EQ(run->reports.size(), 1);
            const QString expected = QStringLiteral("emulator memory '%1' %2")
                                         .arg(rv31File(), QString::fromLatin1(c.problem));
            // Checked as a prefix, because the line goes on past the problem, as the endsWith
            // check shows.
            EXPECT_TRUE(run->reports[0].startsWith(expected)) << run->reports[0].toStdString();
            EXPECT_TRUE(run->reports[0].endsWith("; the RV31 starts from factory memory"));
            EXPECT_EQ(run->mouse().memoryImage(), Rv31().memoryImage());
            EXPECT_EQ(fileBytes(rv31File()), c.bytes); // refused, not removed
            // This run starts from factory memory and makes the same single change goodFile made.
            ASSERT_TRUE(writePage(run->mouse(), 1, 2, volumeUpPage()));
        }
        // Once the run ends, the refused file has been replaced byte for byte by the good one.
        EXPECT_EQ(fileBytes(rv31File()), good);
    }
}

TEST_F(SimMemoryFileTest, ASaveThatFailsIsToldOnceAndTheMouseKeepsWhatItTook) {
    // A plain file stands where the state folder's parent must go, so the folder cannot be
    // created.
    const QString blocked = dir_.filePath(QStringLiteral("blocked"));
    writeFile(blocked, "a file where the folder should go");
    const QString state = blocked + QStringLiteral("/sim");
    auto run = start(QStringLiteral("RV31"), state);
    ASSERT_TRUE(writePage(run->mouse(), 1, 2, volumeUpPage()));
    // A second failed save must not add a second report line.
    ASSERT_TRUE(writePage(run->mouse(), 1, 3, volumeUpPage()));
    EXPECT_EQ(run->mouse().page(1, 3), volumeUpPage());
    ASSERT_EQ(run->reports.size(), 1) << run->reports.join('\n').toStdString();
    EXPECT_EQ(run->reports[0], QStringLiteral("cannot save the RV31's memory to '%1/RV31.bin'; its "
                                              "changes last only until the program ends")
                                   .arg(state));

    // Once the folder can be made, the next change saves everything the mouse holds.
    ASSERT_TRUE(QFile::remove(blocked));
    // This save writes the whole memory, including pages 2 and 3 taken while saves failed, and
    // reports nothing new.
    ASSERT_TRUE(writePage(run->mouse(), 1, 4, volumeUpPage()));
    EXPECT_EQ(run->reports.size(), 1);
    // Started while the earlier run is alive; it reads what that run's last save wrote.
    auto next = start(QStringLiteral("RV31"), state);
    EXPECT_EQ(next->mouse().page(1, 2), volumeUpPage());
    EXPECT_EQ(next->mouse().page(1, 4), volumeUpPage());
}

// Settings from the list power the keyboard up; the state file still brings its memory.
TEST_F(SimMemoryFileTest, AKeyboardWithSettingsKeepsItsMemory) {
    using Kb = sim::KeyboardEmulator;
    {
        auto first = start(QStringLiteral("RV62:layout=1,RV31"), folder());
        sim::SimDevice& keyboard = first->device("RV62");
        // A unit report, then a short data report that sets the word the second run expects as
        // activeWord.
        std::vector<uint8_t> unit{Kb::UnitReport, 0, 0, 0, 0, 0, 0};
        ASSERT_GT(keyboard.setFeature(unit), 0);
        std::vector<uint8_t> word{Kb::ShortDataReport, 0, 0, 0, 0, 2, 0, 3, 0xFC};
        // Padded with zeros to 1 + 262 bytes.
        word.resize(1 + 262);
        ASSERT_GT(keyboard.setFeature(word), 0);
    }
    // layout=4 comes from the list while the word comes from the file: both must hold at once.
    auto second = start(QStringLiteral("RV62:layout=4"), folder());
    const auto& keyboard = static_cast<sim::Rv62Emulator&>(second->device("RV62"));
    EXPECT_EQ(keyboard.activeWord(), (std::array<uint8_t, 2>{3, 0xFC}));
    EXPECT_EQ(keyboard.layoutIndex(), 4);
}

TEST_F(SimMemoryFileTest, AStateFolderNeedsEmulatorsAndMustBeAFolder) {
    const QString plainFile = dir_.filePath(QStringLiteral("plain"));
    writeFile(plainFile, "x");
    // Without emulators the folder is refused outright; with them, a path that is a plain file is
    // refused.
    const std::pair<QString, const char*> cases[] = {
        {QString(), "--sim-state needs --simulate"},
        {QStringLiteral("RV31"), "is not a folder"},
    };
    for (const auto& [list, message] : cases) {
        SCOPED_TRACE(message);
        QString error;
        // A null backend and an error text are expected; no report callback is given.
        EXPECT_FALSE(createHidBackend(list, plainFile, {}, error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(message))) << error.toStdString();
    }
}

} // namespace
} // namespace kovrant::platform
