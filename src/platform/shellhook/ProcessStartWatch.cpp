/*
 * Polls /proc on a timer for this user's processes and emits ProgramStarted with program paths
 * that have not been told before. Start clears all state and runs a silent scan, so processes that
 * are already running are recorded but not announced; each timer tick then scans and tells. seen_
 * holds, for each process number, its start time, last executable and the paths already told. A
 * changed start time marks a reused number and starts the record over, and numbers missing from a
 * scan are forgotten. Signals are emitted only after the scan finishes, and emitting stops once a
 * listener stops the timer.
 */
#include "ProcessStartWatch.h"

#include "ProgramPaths.h"

#include <QByteArray>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace kovrant::platform {

namespace {

// Field 22 of /proc/PID/stat: the start time tells a reused process number from the
// process that had it before.
bool StartTimeOf(int procFd, pid_t pid, uint64_t* startTime) {
    char path[64];
    // The path is relative to procFd, which openat uses as its base.
    std::snprintf(path, sizeof path, "%d/stat", int(pid));
    const int fd = ::openat(procFd, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[1024];
    const ssize_t length = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (length <= 0)
        return false;
    // Terminated so that strrchr and strchr stay inside the bytes read.
    buffer[length] = '\0';
    // The command name in parentheses may hold spaces and ')'; fields start after the last.
    const char* p = std::strrchr(buffer, ')');
    if (!p)
        return false;
    ++p;
    // p starts on the space before field 3, and each step moves it to the space before the next
    // field, so 19 steps leave it just before field 22.
    for (int field = 3; field < 22; ++field) {
        p = std::strchr(p + 1, ' ');
        if (!p)
            return false;
    }
    *startTime = std::strtoull(p + 1, nullptr, 10);
    return true;
}

// readlinkat writes no terminator, so the length is passed on. The link cannot be read for another
// user's process or a kernel thread, which gives an empty result.
QString ExeOf(int procFd, pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "%d/exe", int(pid));
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlinkat(procFd, path, buffer, PATH_MAX);
    if (length <= 0)
        return {};
    return QString::fromLocal8Bit(buffer, length);
}

bool ShowsWindowsProgram(const QStringList& paths) {
    for (const QString& path : paths)
        if (IsWindowsDrivePath(path))
            return true;
    return false;
}

} // namespace

ProcessStartWatch::ProcessStartWatch(std::chrono::milliseconds interval, QObject* parent)
    : ProgramWatch(parent) {
    timer_.setInterval(interval);
    // Timer scans tell; only the scan in Start is silent.
    connect(&timer_, &QTimer::timeout, this, [this] { Scan(true); });
}

void ProcessStartWatch::Start() {
    // Already running: leaves the baseline intact instead of resetting it.
    if (timer_.isActive())
        return;
    seen_.clear();
    Scan(false);
    timer_.start();
}

void ProcessStartWatch::Stop() {
    timer_.stop();
    // Clearing here makes the next Start take a fresh silent baseline.
    seen_.clear();
}

void ProcessStartWatch::Scan(bool tell) {
    // One directory descriptor serves both readdir and the per-process openat and fstatat calls;
    // after fdopendir, closedir closes it.
    const int procFd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return;
    DIR* dir = ::fdopendir(procFd);
    if (!dir) {
        ::close(procFd);
        return;
    }
    const uid_t uid = ::getuid();
    const pid_t self = ::getpid();
    std::unordered_set<pid_t> present;
    std::vector<QStringList> news;

    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        // Only names made entirely of digits and above 0 are processes; "self" and other entries
        // are skipped.
        if (*end != '\0' || number <= 0)
            continue;
        const pid_t pid = pid_t(number);
        struct stat info {};
        // The /proc/PID directory must belong to our real uid; our own process is skipped.
        if (pid == self || ::fstatat(procFd, entry->d_name, &info, 0) != 0 || info.st_uid != uid)
            continue;
        uint64_t startTime = 0;
        if (!StartTimeOf(procFd, pid, &startTime))
            continue;
        present.insert(pid);

        Seen& seen = seen_[pid];
        // A different start time means the number now belongs to another process, so its record
        // starts over.
        if (seen.startTime != startTime)
            seen = Seen{startTime, {}, {}, false};
        const QString exe = ExeOf(procFd, pid);
        // An unchanged executable needs no second look, unless a Wine loader has not yet shown its
        // Windows program.
        if (exe.isEmpty() || (exe == seen.exe && !seen.waitingForWine))
            continue;
        seen.exe = exe;

        const QStringList paths = ProgramPathsOfProcess(pid);
        // Stays set while the executable is a Wine loader and no path has a drive letter, so the
        // next scan reads the command line again.
        seen.waitingForWine = IsWineLoader(exe) && !ShowsWindowsProgram(paths);
        QStringList fresh;
        for (const QString& path : paths) {
            // Compared without letter case, as ProgramPathsOf does, so only paths new to this
            // process are told.
            if (!seen.told.contains(path, Qt::CaseInsensitive)) {
                seen.told.append(path);
                fresh.append(path);
            }
        }
        // The silent scan still fills told, so those paths are not announced later.
        if (tell && !fresh.isEmpty())
            news.push_back(fresh);
    }
    ::closedir(dir);

    // Numbers that were not present, or could not be stat'ed or read in this scan, are forgotten.
    std::erase_if(seen_, [&](const auto& item) { return !present.contains(item.first); });
    // Told after the scan, so a listener that stops the watch leaves it consistent.
    for (const QStringList& paths : news) {
        // Stop from a listener ends the loop here; news is local, so the seen_ that Stop cleared
        // is not touched.
        if (!timer_.isActive())
            return;
        emit ProgramStarted(paths);
    }
}

} // namespace kovrant::platform
