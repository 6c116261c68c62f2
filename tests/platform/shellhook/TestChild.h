/*
 * Helpers shared by the shell hook tests. TestChild runs a child, waits until it has printed a
 * given number of lines, and on destruction stops it by closing its standard input, killing it if
 * it has not exited after 3 seconds. TestProgram gives the canonical path of the helper program,
 * the form a watch reports. CountReportsWith and WaitForReport look through a QSignalSpy whose
 * first signal argument is a QStringList of paths.
 */
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>

#include <functional>

// The test program (or a shell around it) run as a child, stopped by closing its input.
class TestChild {
public:
    TestChild() = default;
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;
    // Closing the write channel ends the child's read loop on standard input; kill is the fallback
    // when it has not finished within 3 s.
    ~TestChild() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    // Starts and waits for `lines` lines of output.
    bool Start(const QString& program, const QStringList& arguments, int lines,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(environment);
        // Standard error goes straight to the test's own stderr, so only standard output is read
        // and counted as lines.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, arguments);
        if (!process_.waitForStarted(5000))
            return false;
        // With lines at 0 this returns as soon as the child has started; lines already buffered
        // are all read, so Output can hold more than asked; 5 s without new output, a child that
        // exits early included, gives false.
        while (output_.size() < lines) {
            if (!process_.canReadLine() && !process_.waitForReadyRead(5000))
                return false;
            while (process_.canReadLine())
                output_.append(QString::fromLocal8Bit(process_.readLine()).trimmed());
        }
        return true;
    }

    const QStringList& Output() const { return output_; }
    qint64 Pid() const { return process_.processId(); }

private:
    QProcess process_;
    QStringList output_;
};

inline QString TestProgram() {
    return QFileInfo(QStringLiteral(SHELLHOOK_TEST_PROGRAM)).canonicalFilePath();
}

// Reports (each a list of paths) that have `path` among them.
inline int CountReportsWith(const QSignalSpy& spy, const QString& path) {
    int count = 0;
    for (const QList<QVariant>& arguments : spy)
        if (arguments.at(0).toStringList().contains(path))
            ++count;
    return count;
}

// Waits until a report satisfies `wanted`; false after `timeoutMs`.
inline bool WaitForReport(QSignalSpy& spy, const std::function<bool(const QStringList&)>& wanted,
                          int timeoutMs = 5000) {
    // checked keeps the index of the next report to test, so each report is tested once; spy.wait
    // runs the event loop until the next signal or the time that is left.
    qsizetype checked = 0;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        for (; checked < spy.size(); ++checked)
            if (wanted(spy.at(checked).at(0).toStringList()))
                return true;
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !spy.wait(left))
            return false;
    }
}
