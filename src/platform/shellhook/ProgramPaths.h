#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace kovrant::platform {

// True for Wine's loaders ("wine", "wine64", "wine64-preloader"...), which /proc shows as
// the executable of every Windows program.
bool IsWineLoader(const QString& exe);

// A Windows program path ("C:\Games\x.exe", "Z:\home\u\x.exe") as the file it names on
// this machine, inside the Wine prefix `prefix`. Drive letters follow the prefix's
// "dosdevices" links; without them C: is the prefix's "drive_c" and Z: the root, as Wine
// sets them up. Empty when the path has no drive letter or the drive is unknown.
QString WindowsPathInPrefix(const QString& windowsPath, const QString& prefix);

// True for "X:\..." and "X:/...": the form Wine gives a program's argv[0].
bool IsWindowsDrivePath(const QString& text);

// What a process looks like from /proc, enough to name its program. Kept apart from the
// reading so the naming can be tried on made-up processes.
struct ProcessView {
    QString exe;        // /proc/PID/exe, " (deleted)" already dropped
    QStringList argv;   // /proc/PID/cmdline
    QString cwd;        // /proc/PID/cwd
    QString winePrefix; // WINEPREFIX from the process's environment, may be empty
    QString home;       // HOME from the process's environment, may be empty
};

// Every path a linked profile may name the process's program by, the executable first;
// empty when there is no executable path worth matching. A Wine process adds the Windows
// program it runs, both as Wine names it and as the file inside its prefix. Paths equal
// apart from letter case are given once.
QStringList ProgramPathsOf(const ProcessView& view);

// Reads the process from /proc; false when it is gone or not ours to read.
bool ReadProcessView(pid_t pid, ProcessView* view);

// ReadProcessView then ProgramPathsOf; empty when the process cannot be read.
QStringList ProgramPathsOfProcess(pid_t pid);

} // namespace kovrant::platform
