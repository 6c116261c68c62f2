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

// An environment in which kovrantctl keeps its configuration in root/config and its
// runtime folder in root/run (which must exist), and reaches no desktop: the pointer
// settings a profile carries must not reach the one running the tests.
inline QProcessEnvironment isolatedEnvironment(const QString& root) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KOVRANT_CONFIG_DIR"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/xdg"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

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
