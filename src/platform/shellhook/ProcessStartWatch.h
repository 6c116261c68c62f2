#pragma once

#include "ProgramWatch.h"

#include <QTimer>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <unordered_map>

namespace kovrant::platform {

// Where windows cannot be seen (Wayland, no display): this user's new processes, from
// scans of /proc. Each program path of a process is told once; a process that replaces its
// program (exec after fork, a shell starting a game) is told again with the new one, and
// so is a Wine process once it shows the Windows program it runs.
class ProcessStartWatch : public ProgramWatch {
    Q_OBJECT
public:
    explicit ProcessStartWatch(std::chrono::milliseconds interval = std::chrono::milliseconds(250),
                               QObject* parent = nullptr);

    void Start() override;
    void Stop() override;

private:
    struct Seen {
        uint64_t startTime = 0;
        QString exe;
        QStringList told;
        // Wine names the Windows program in argv[0] a little after the loader starts;
        // until it does, the command line is read again on every scan.
        bool waitingForWine = false;
    };

    void Scan(bool tell);

    QTimer timer_;
    std::unordered_map<pid_t, Seen> seen_;
};

} // namespace kovrant::platform
