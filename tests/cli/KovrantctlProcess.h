#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <optional>

namespace kovrant::test {

// How a kovrantctl run ended.
struct Finished {
    int exitCode = -1;
    bool crashed = true;
    QByteArray out;
    QByteArray err;
};

// Runs the built kovrantctl as a user would, in the given environment, and waits for it;
// fileSizeLimit sets the largest file it may write (as `prlimit --fsize` does).
inline Finished
runKovrantctl(const QStringList& arguments, int timeoutMs,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
              std::optional<rlim_t> fileSizeLimit = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (fileSizeLimit)
        process.setChildProcessModifier([limit = *fileSizeLimit] {
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
        });
    process.start(QStringLiteral(KOVRANTCTL), arguments);
    EXPECT_TRUE(process.waitForFinished(timeoutMs)) << "kovrantctl did not finish";
    return {process.exitCode(), process.exitStatus() != QProcess::NormalExit,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace kovrant::test
