// kovrantctl run as users run it, against emulated devices on a umockdev bus.
// clang-format off
// GLib's headers name a member "signals", which Qt defines as a keyword: GLib goes first.
#include "UmockdevHidBus.h"
// clang-format on

#include "sim/SimCatalog.h"
#include "sim/rv31/Rv31Emulator.h"
#include "tests/cli/KovrantctlProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace kovrant::test {
namespace {

QJsonArray ids(std::initializer_list<int> values) {
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

// A cheap device's descriptor: a vendor collection without report ids, a consumer one
// with report 3, and a byte of padding input after the last End Collection.
class OddDescriptorDevice : public sim::SimDevice {
public:
    OddDescriptorDevice()
        : SimDevice({"Odd", 0x1234, 0x5678, 0x0100, "Cheap", "Odd descriptor"}) {}

    std::vector<uint8_t> reportDescriptor() const override {
        return {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x08, 0x09, 0x01,
                0x81, 0x02, 0xC0, 0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, 0x75, 0x10,
                0x95, 0x01, 0x09, 0xE9, 0x81, 0x00, 0xC0, 0x75, 0x08, 0x95, 0x01, 0x81, 0x01};
    }

protected:
    int onGetFeature(std::span<uint8_t>) override { return -1; }
    int onSetFeature(std::span<const uint8_t>) override { return -1; }
    int onOutput(std::span<const uint8_t>) override { return -1; }
};

class KovrantctlHidrawTest : public ::testing::Test {
protected:
    void start(const QStringList& arguments) {
        process.start(QStringLiteral(KOVRANTCTL), arguments); // inherits $UMOCKDEV_DIR
        ASSERT_TRUE(process.waitForStarted());
    }

    // Reads output lines until one equals expected or the time is up.
    bool waitForLine(const QString& expected, int timeoutMs = 5000) {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                seen << line;
                if (line == expected)
                    return true;
            }
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(50);
        }
    }

    UmockdevHidBus bus;
    QProcess process;
    QStringList seen;
};

// Device commands on an RV31 node, with folders of their own; the mouse is prepared by the
// test, then plugged in.
class KovrantctlHidrawRv31 : public KovrantctlHidrawTest {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("run"))); }

    EmulatedHidraw& plug() {
        mouse->recordTransfers();
        return bus.plug(std::move(prepared));
    }
    void startCommand(const QStringList& words) {
        process.setProcessEnvironment(isolatedEnvironment(root.path()));
        start(words);
    }
    Finished finish() {
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), process.exitStatus() != QProcess::NormalExit,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }
    // The files a failed command must leave as they were: a fresh folder holds none.
    QStringList configFiles() const {
        return QDir(root.filePath(QStringLiteral("config"))).entryList(QDir::Files);
    }
    bool logged(const std::string& line) const {
        const auto lines = sim::Rv31Emulator::describe(mouse->transfers());
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // A button page whose checksum is wrong: the read writes it back.
    void plantDamagedPage(int profile, int page) {
        sim::Rv31Emulator::Page damaged = sim::Rv31Emulator::factoryPages()[size_t(page)];
        ++damaged[10];
        mouse->setPage(profile, page, damaged);
    }

    QTemporaryDir root;
    std::unique_ptr<sim::Rv31Emulator> prepared = std::make_unique<sim::Rv31Emulator>();
    sim::Rv31Emulator* mouse = prepared.get();
};

void expectOneErrorLine(const Finished& result, const char* text) {
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.startsWith("kovrantctl: ")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(text)) << result.err.toStdString();
}

// Expected values worked out from the protocol tables, not from the emulators' code.
TEST_F(KovrantctlHidrawTest, DevicesJsonReportsTheCapsOfTheDescriptors) {
    bus.plug(sim::createSimDevice("RV31"));
    bus.plug(sim::createSimDevice("Zaro"));
    start({QStringLiteral("devices"), QStringLiteral("--json")});
    ASSERT_TRUE(process.waitForFinished());
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput());
    ASSERT_TRUE(document.isArray());

    const QJsonArray expected{
        QJsonObject{{"path", "/dev/hidraw0"},
                    {"vendor_id", 0x3938},
                    {"product_id", 0x1179},
                    {"version", 0x0210},
                    {"usage_page", 0xFF19},
                    {"usage", 0xFF19},
                    {"input_len", 64},
                    {"output_len", 64},
                    {"feature_len", 298},
                    {"input_ids", ids({4})},
                    {"output_ids", ids({4})},
                    {"feature_ids", ids({6, 32, 63, 64, 65, 66, 67})},
                    {"product", "RV31 Gaming Mouse"},
                    {"model", "RV31"}},
        QJsonObject{{"path", "/dev/hidraw1"},
                    {"vendor_id", 0x0CF2},
                    {"product_id", 0x7750},
                    {"version", 0x0100},
                    {"usage_page", 0xFF72},
                    {"usage", 0x00A1},
                    {"input_len", 65},
                    {"output_len", 65},
                    {"feature_len", 0},
                    {"input_ids", ids({0})},
                    {"output_ids", ids({0})},
                    {"feature_ids", ids({})},
                    {"product", "Zaro Gaming Monitor"},
                    {"model", "Zaro Monitor"}},
    };
    EXPECT_EQ(document.array(), expected) << document.toJson().toStdString();
}

TEST_F(KovrantctlHidrawTest, DevicesKeepsTheCollectionsOfAnOddDescriptorAndWarnsOnce) {
    bus.plug(std::make_unique<OddDescriptorDevice>());
    start({QStringLiteral("devices")});
    ASSERT_TRUE(process.waitForFinished());
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString warning =
        QStringLiteral("/dev/hidraw0  warning: odd report descriptor: reports outside any "
                       "collection left out; reports without an id beside numbered ones read "
                       "as report 0");
    const QStringList expected{
        QStringLiteral("/dev/hidraw0#0  model -"),
        QStringLiteral("  id 1234:5678  version 0100  usage ff00:0001  \"Odd descriptor\""),
        QStringLiteral("  input 9 [0x00]  output 0 [-]  feature 0 [-]"),
        QStringLiteral("/dev/hidraw0#1  model -"),
        QStringLiteral("  id 1234:5678  version 0100  usage 000c:0001  \"Odd descriptor\""),
        QStringLiteral("  input 3 [0x03]  output 0 [-]  feature 0 [-]"),
        warning,
        QString()};
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'), expected);

    start({QStringLiteral("devices"), QStringLiteral("--json")});
    ASSERT_TRUE(process.waitForFinished());
    const QJsonArray interfaces = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    ASSERT_EQ(interfaces.size(), 2);
    for (const auto& entry : interfaces)
        EXPECT_EQ(entry.toObject()[QStringLiteral("descriptor_warning")].toString(),
                  warning.mid(QStringLiteral("/dev/hidraw0  warning: ").size()));
}

TEST_F(KovrantctlHidrawTest, MonitorPrintsAttachAndDetach) {
    EmulatedHidraw& mouse = bus.plug(sim::createSimDevice("RV31"));
    start({QStringLiteral("monitor"), QStringLiteral("--seconds"), QStringLiteral("2")});
    // The first line comes after the udev monitor is listening.
    ASSERT_TRUE(waitForLine(QStringLiteral("attached /dev/hidraw0 3938:1179 RV31")))
        << seen.join('\n').toStdString();

    bus.plug(sim::createSimDevice("RV53"));
    EXPECT_TRUE(waitForLine(QStringLiteral("attached /dev/hidraw1 3938:1161 RV53")))
        << seen.join('\n').toStdString();
    mouse.unplug();
    EXPECT_TRUE(waitForLine(QStringLiteral("detached /dev/hidraw0 3938:1179 RV31")))
        << seen.join('\n').toStdString();
    mouse.plug();
    EXPECT_TRUE(waitForLine(QStringLiteral("attached /dev/hidraw0 3938:1179 RV31")))
        << seen.join('\n').toStdString();

    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

// A status answered with another code is no answer: the read fails and says so.
TEST_F(KovrantctlHidrawRv31, AStatusAnsweredWithTheWrongCodeFailsTheRead) {
    sim::SimFaults faults;
    faults.replyCode = 9;
    mouse->setFaults(faults);
    plug();
    startCommand({QStringLiteral("RV31"), QStringLiteral("read")});
    const Finished result = finish();
    expectOneErrorLine(result, "reading the RV31 stopped: command 1 was answered with code 9; "
                               "nothing was done, the files are as they were");
    EXPECT_FALSE(result.out.contains("read the RV31")) << result.out.toStdString();
    EXPECT_TRUE(configFiles().isEmpty()) << configFiles().join(' ').toStdString();
}

// The read writes back a damaged page; the mouse takes it and never reports ready. The
// message says what reached the mouse rather than that nothing was done.
TEST_F(KovrantctlHidrawRv31, AWriteBackNeverAcknowledgedSaysWhatWasWritten) {
    plantDamagedPage(0, 4);
    sim::SimFaults faults;
    faults.neverReady = true;
    mouse->setFaults(faults);
    plug();
    startCommand({QStringLiteral("RV31"), QStringLiteral("read")});
    const Finished result = finish();
    expectOneErrorLine(result, "writing the RV31 stopped: the button 5 page of profile 1 reached "
                               "it, but it never reported ready; the files are as they were");
    EXPECT_TRUE(logged("set 42 p=0 page=4"));
    EXPECT_TRUE(configFiles().isEmpty()) << configFiles().join(' ').toStdString();
}

// Pulled out while the read's write-back waits for the mouse: the reason is the unplug,
// not an open that failed for no stated reason.
TEST_F(KovrantctlHidrawRv31, UnpluggedDuringTheWriteBackSaysSo) {
    plantDamagedPage(1, 2);
    sim::SimFaults faults;
    faults.neverReady = true; // the write-back waits on its ready polls
    mouse->setFaults(faults);
    EmulatedHidraw& node = plug();
    startCommand({QStringLiteral("RV31"), QStringLiteral("read")});
    QDeadlineTimer deadline(10000);
    while (!logged("set 42 p=1 page=2") && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(deadline.hasExpired());
    node.unplug();
    const Finished result = finish();
    expectOneErrorLine(result, "the RV31 was unplugged; the files are as they were");
    EXPECT_TRUE(configFiles().isEmpty()) << configFiles().join(' ').toStdString();
}

} // namespace
} // namespace kovrant::test
