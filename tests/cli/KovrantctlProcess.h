#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace kovrant::test {

// How a kovrantctl run ended.
struct Finished {
    int exitCode = -1;
    bool crashed = true;
    QByteArray out;
    QByteArray err;
};

// Runs the built kovrantctl as a user would, in the given environment, and waits for it.
inline Finished
runKovrantctl(const QStringList& arguments, int timeoutMs,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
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
