/*
 * Runs the kovrantctl tool as a child process over simulated devices and checks what it prints
 * against the identity table from supportedIdentities(). `devices --json` is parsed and each entry
 * is compared field by field with the Device-role identities, in table order. The plain table and
 * the model names of bootloaders are checked as text. Each misuse case expects nothing on stdout,
 * one line on stderr and a non-zero exit. `monitor` is checked both with `--seconds 0` and when
 * stopped by SIGINT, by comparing the set of attached vendor:product ids with the table's.
 */
#include "KovrantctlProcess.h"
#include "device/DeviceIdentities.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace kovrant {
namespace {

// One limit in milliseconds for every child run and for each wait in the interrupt test.
constexpr int TimeoutMs = 15000;

using test::Finished;

Finished run(const QStringList& arguments) {
    return test::runKovrantctl(arguments, TimeoutMs);
}

// Keeps table order and points into the range supportedIdentities() yields, so the JSON test can
// match entry i with identity i.
std::vector<const UsbIdentity*> deviceIdentities() {
    std::vector<const UsbIdentity*> result;
    for (const UsbIdentity& identity : supportedIdentities())
        if (identity.role == IdentityRole::Device)
            result.push_back(&identity);
    return result;
}

// Lowercase hex padded to four digits, as the tool prints ids: vendor 0x1a with product 0x2b gives
// "001a:002b".
QString vidPid(uint16_t vendorId, uint16_t productId) {
    return QStringLiteral("%1:%2")
        .arg(vendorId, 4, 16, QLatin1Char('0'))
        .arg(productId, 4, 16, QLatin1Char('0'));
}

TEST(Kovrantctl, DevicesJsonListsEveryEmulatedInterfaceInTableOrder) {
    const Finished result = run({"--simulate", "all", "devices", "--json"});
    ASSERT_FALSE(result.crashed);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(document.isArray());
    const QJsonArray entries = document.array();
    const auto identities = deviceIdentities();
    // The counts must agree before identities is indexed by the entry loop below.
    ASSERT_EQ(entries.size(), qsizetype(identities.size()));

    const QStringList numbers{"vendor_id", "product_id", "version",    "usage_page",
                              "usage",     "input_len",  "output_len", "feature_len"};
    const QStringList idLists{"input_ids", "output_ids", "feature_ids"};
    const QStringList texts{"path", "product", "model"};
    // QJsonObject::keys() comes back sorted, so comparing it with this sorted list checks for
    // exactly these keys, none missing and none extra.
    QStringList allKeys = numbers + idLists + texts;
    allKeys.sort();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const UsbIdentity& identity = *identities[size_t(i)];
        SCOPED_TRACE(identity.model);
        ASSERT_TRUE(entries[i].isObject());
        const QJsonObject entry = entries[i].toObject();
        EXPECT_EQ(entry.keys(), allKeys);
        // JSON has one number type, which QJsonValue reports as double, so isDouble is the check
        // for these integer fields.
        for (const QString& key : numbers)
            EXPECT_TRUE(entry[key].isDouble()) << key.toStdString();
        for (const QString& key : idLists) {
            ASSERT_TRUE(entry[key].isArray()) << key.toStdString();
            for (const QJsonValue id : entry[key].toArray())
                EXPECT_TRUE(id.isDouble()) << key.toStdString();
        }
        for (const QString& key : texts)
            EXPECT_TRUE(entry[key].isString()) << key.toStdString();
        EXPECT_EQ(entry["vendor_id"].toInt(), identity.vendorId);
        EXPECT_EQ(entry["product_id"].toInt(), identity.productId);
        EXPECT_EQ(entry["usage_page"].toInt(), identity.usagePage);
        EXPECT_EQ(entry["usage"].toInt(), identity.usage);
        EXPECT_EQ(entry["model"].toString(), QString::fromLatin1(identity.model));
        // Only a nonzero report id is looked up in the input and output id lists.
        if (identity.reportId != 0) {
            EXPECT_TRUE(entry["input_ids"].toArray().contains(identity.reportId));
            EXPECT_TRUE(entry["output_ids"].toArray().contains(identity.reportId));
        }
    }
}

// The "model" key of every entry of `devices --json` over the given emulators.
QStringList jsonModels(const QString& simulate) {
    // EXPECT rather than ASSERT because the helper returns a value; on bad output fromJson yields
    // a document whose array() is empty, so the caller sees an empty list.
    const Finished result = run({"--simulate", simulate, "devices", "--json"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    QStringList models;
    for (const QJsonValue entry : QJsonDocument::fromJson(result.out).array())
        models << entry["model"].toString();
    return models;
}

TEST(Kovrantctl, DevicesNamesTheModelOfABootloaderByTheIdsItReports) {
    EXPECT_EQ(jsonModels("RV31-BOOT"), QStringList{"RV31 (bootloader)"});
    // A lowercase name is accepted, and the models come out in the order they are given.
    EXPECT_EQ(jsonModels("rv84-2-boot,RV84-2"), (QStringList{"RV84-2 (bootloader)", "RV84-2"}));
}

TEST(Kovrantctl, DevicesTableCarriesTheModel) {
    const Finished result = run({"--simulate", "RV84-1,RV31-BOOT", "devices"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Path and model are separated by two spaces and the line ends with a newline.
    EXPECT_TRUE(result.out.contains("sim/RV84-1  model RV84-1\n")) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("sim/RV31-BOOT  model RV31 (bootloader)\n"))
        << result.out.toStdString();
}

// The name becomes the test-name suffix and, through PrintTo, what a failure shows in place of the
// arguments.
struct BadCall {
    const char* name;
    QStringList arguments;
};

void PrintTo(const BadCall& call, std::ostream* os) {
    *os << call.name;
}

class KovrantctlMisuse : public ::testing::TestWithParam<BadCall> {};

TEST_P(KovrantctlMisuse, PrintsOneLineOnStderrAndFails) {
    const Finished result = run(GetParam().arguments);
    EXPECT_FALSE(result.crashed);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    // Exactly one newline, and it is the last character, so the message is a single complete line.
    EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.endsWith('\n')) << result.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, KovrantctlMisuse,
    ::testing::Values(
        BadCall{"UnknownOption", {"--bogus", "devices"}},
        BadCall{"NoCommand", {"--simulate", "all"}},
        BadCall{"UnknownCommand", {"--simulate", "all", "frobnicate"}},
        BadCall{"TwoCommands", {"--simulate", "all", "devices", "monitor"}},
        BadCall{"UnknownModel", {"--simulate", "RV31,RV99", "devices"}},
        BadCall{"EmptyModelList", {"--simulate", "", "devices"}},
        BadCall{"UnknownSetting", {"--simulate", "RV62:layout=3,lights", "devices"}},
        BadCall{"BadLayout", {"--simulate", "RV62:layout=16", "devices"}},
        BadCall{"SettingsForAMouse", {"--simulate", "RV31:noprotocol", "devices"}},
        BadCall{"SecondsNotANumber", {"--simulate", "all", "monitor", "--seconds", "soon"}},
        BadCall{"SecondsNegative", {"--simulate", "all", "monitor", "--seconds=-1"}},
        BadCall{"SecondsWithoutMonitor", {"--simulate", "all", "devices", "--seconds", "1"}},
        BadCall{"JsonWithoutDevices", {"--simulate", "all", "monitor", "--json"}}),
    [](const auto& p) { return std::string(p.param.name); });

// A set, so identities that share a vendor:product pair count once, as they do in attachedIds().
QSet<QString> expectedAttachedIds() {
    QSet<QString> ids;
    for (const UsbIdentity* identity : deviceIdentities())
        ids.insert(vidPid(identity->vendorId, identity->productId));
    return ids;
}

// The vendor:product ids of "attached PATH VID:PID MODEL" lines, whose model must be
// the table's for those ids; other lines fail the test.
QSet<QString> attachedIds(const QByteArray& output) {
    QSet<QString> ids;
    for (const QString& line : QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts)) {
        // Split on single spaces: a model such as "RV31 (bootloader)" is rebuilt from word 3 on,
        // and value() returns an empty string past the end, so a short line fails the expectations
        // instead of crashing.
        const QStringList words = line.split(' ');
        EXPECT_GE(words.size(), 4) << line.toStdString();
        EXPECT_EQ(words.value(0), "attached") << line.toStdString();
        EXPECT_TRUE(words.value(1).startsWith("sim/")) << line.toStdString();
        ids.insert(words.value(2));
        const QStringList vidPid = words.value(2).split(':');
        const UsbIdentity* identity = findIdentity(uint16_t(vidPid.value(0).toUInt(nullptr, 16)),
                                                   uint16_t(vidPid.value(1).toUInt(nullptr, 16)));
        // Ids that are not in the table must carry the model "?".
        EXPECT_EQ(words.mid(3).join(' '), identity ? identity->model : "?") << line.toStdString();
    }
    return ids;
}

TEST(Kovrantctl, MonitorForZeroSecondsPrintsEachDeviceAndExits) {
    // With zero seconds the tool prints one attached line per present device and then exits by
    // itself.
    const Finished result = run({"--simulate", "all", "monitor", "--seconds", "0"});
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(attachedIds(result.out), expectedAttachedIds());
}

TEST(Kovrantctl, MonitorStopsCleanlyOnInterrupt) {
    QProcess process;
    process.start(QStringLiteral(KOVRANTCTL), {"--simulate", "all", "monitor"});
    ASSERT_TRUE(process.waitForStarted(TimeoutMs));
    const auto expectedLines = expectedAttachedIds().size();
    QByteArray out;
    QDeadlineTimer deadline(TimeoutMs);
    // Reads until one line per expected id has arrived, the deadline passes or the child stops;
    // checking the state keeps a child that has exited from holding the loop until the deadline.
    while (out.count('\n') < expectedLines && !deadline.hasExpired() &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(int(deadline.remainingTime()));
        out += process.readAllStandardOutput();
    }
    ASSERT_EQ(out.count('\n'), expectedLines) << out.toStdString();

    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(TimeoutMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // Output left unread at exit is appended, so lines written after the count was reached are
    // checked too.
    EXPECT_EQ(attachedIds(out + process.readAllStandardOutput()), expectedAttachedIds());
}

} // namespace
} // namespace kovrant

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest first removes its own flags from argc and argv, so QCoreApplication sees only
    // the rest.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
