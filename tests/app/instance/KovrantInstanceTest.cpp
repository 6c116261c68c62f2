// Runs the real program, offscreen, in a private runtime and configuration folder.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr int StartTimeoutMs = 15000;

class Kovrant {
public:
    Kovrant(const QString& runtime, const QString& config, const QStringList& words) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("KOVRANT_CONFIG_DIR"), config);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kovrant.shell.info=true"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral(KOVRANT_PATH), words);
    }
    ~Kovrant() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Reads output until a line holding text appears or the process ends.
    bool waitFor(const QString& text, int timeoutMs = StartTimeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!log_.contains(text) && timer.elapsed() < timeoutMs) {
            if (!process_.waitForReadyRead(100) && process_.state() == QProcess::NotRunning)
                break;
            log_ += QString::fromUtf8(process_.readAll());
        }
        log_ += QString::fromUtf8(process_.readAll());
        return log_.contains(text);
    }
    bool waitForExit(int timeoutMs = StartTimeoutMs) {
        const bool ended = process_.waitForFinished(timeoutMs);
        log_ += QString::fromUtf8(process_.readAll());
        return ended && process_.exitStatus() == QProcess::NormalExit;
    }
    QStringList lines(const QString& prefix) const {
        QStringList found;
        for (const QString& line : log_.split(QLatin1Char('\n')))
            if (line.startsWith(prefix))
                found << line;
        return found;
    }
    const QString& log() const { return log_; }

private:
    QProcess process_;
    QString log_;
};

class KovrantInstance : public ::testing::Test {
protected:
    Kovrant start(const QStringList& words) { return {runtime(), config(), words}; }
    QString runtime() const { return dir_.filePath(QStringLiteral("run")); }
    QString config() const { return dir_.filePath(QStringLiteral("config")); }
    void SetUp() override { QDir().mkpath(runtime()); }

private:
    QTemporaryDir dir_;
};

} // namespace

TEST_F(KovrantInstance, DemoListsEveryModelInTableOrderAndShowsTheWindow) {
    Kovrant demo = start({QStringLiteral("Demo")});
    ASSERT_TRUE(demo.waitFor(QStringLiteral("kovrant.shell: started"))) << demo.log().toStdString();
    const QStringList expected{
        QStringLiteral("kovrant.shell: listed 0 RV31 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 1 RV53 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 2 RV62 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 3 RV84 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 4 RV84 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 5 RV84 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 6 RV97 (Virtual Device)"),
        QStringLiteral("kovrant.shell: listed 7 Zaro Monitor (Virtual Device)"),
    };
    EXPECT_EQ(demo.lines(QStringLiteral("kovrant.shell: listed ")).mid(0, 8), expected);
    EXPECT_TRUE(demo.log().contains(QStringLiteral("window shown")));
}

TEST_F(KovrantInstance, HideKeepsTheWindowInTheTrayAndASecondStartBringsItUp) {
    Kovrant first = start({QStringLiteral("Demo"), QStringLiteral("Hide")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("kovrant.shell: started")));
    EXPECT_FALSE(first.log().contains(QStringLiteral("window shown")));
    Kovrant second = start({});
    EXPECT_TRUE(second.waitForExit());
    EXPECT_TRUE(first.waitFor(QStringLiteral("window shown"))) << first.log().toStdString();
}

TEST_F(KovrantInstance, DestroyWithoutARunningInstanceStartsNothing) {
    Kovrant destroy = start({QStringLiteral("Destroy")});
    ASSERT_TRUE(destroy.waitForExit());
    EXPECT_FALSE(destroy.log().contains(QStringLiteral("started")));
    EXPECT_FALSE(QDir(config()).exists());
}

TEST_F(KovrantInstance, DestroyDeleteAloneStartsNormallyAndDeletesNothing) {
    Kovrant first = start({QStringLiteral("DestroyDelete"), QStringLiteral("Demo")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("kovrant.shell: started")));
    Kovrant destroy = start({QStringLiteral("Destroy")});
    EXPECT_TRUE(destroy.waitForExit());
    EXPECT_TRUE(first.waitForExit());
    EXPECT_TRUE(QFile::exists(config() + QStringLiteral("/lightSyncData.bin")));
    EXPECT_TRUE(QFile::exists(config() + QStringLiteral("/Default1.RV31")));
}

TEST_F(KovrantInstance, DestroyWithDeleteEndsTheRunningInstanceAndItsStoredData) {
    Kovrant first = start({QStringLiteral("Demo")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("kovrant.shell: started")));
    ASSERT_TRUE(QFile::exists(config() + QStringLiteral("/Default5.ZAROMO")));
    Kovrant destroy = start({QStringLiteral("DestroyDelete"), QStringLiteral("Destroy")});
    EXPECT_TRUE(destroy.waitForExit());
    EXPECT_TRUE(destroy.log().contains(QStringLiteral("running instance closed")));
    EXPECT_TRUE(first.waitForExit());
    EXPECT_FALSE(QDir(config()).exists()) << QDir(config()).entryList().join(u' ').toStdString();
}
