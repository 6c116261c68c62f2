// kovrantctl run as users run it, against emulated devices on a umockdev bus.
#include "SimCatalog.h"
#include "UmockdevHidBus.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace kovrant::test {
namespace {

QJsonArray ids(std::initializer_list<int> values) {
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

class KovrantctlHidrawTest : public ::testing::Test {
protected:
    void start(const QStringList& arguments) {
        process.start(QStringLiteral(KOVRANTCTL_PATH), arguments); // inherits $UMOCKDEV_DIR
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

} // namespace
} // namespace kovrant::test
