#include "ProcessExit.h"

#include "platform/posix/UniqueFd.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

namespace kovrant::platform {

bool awaitProcessExitOrKill(pid_t pid, int timeoutMs) {
    // A pidfd names this very process, so a reused pid can never be killed by mistake.
    UniqueFd process(int(::syscall(SYS_pidfd_open, pid, 0)));
    if (!process)
        return true; // already gone
    pollfd watch{process.get(), POLLIN, 0};
    if (::poll(&watch, 1, timeoutMs) > 0)
        return true;
    ::syscall(SYS_pidfd_send_signal, process.get(), SIGKILL, nullptr, 0);
    ::poll(&watch, 1, timeoutMs);
    return false;
}

} // namespace kovrant::platform
