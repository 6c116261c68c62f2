#pragma once

#include <sys/types.h>

namespace kovrant::platform {

// Waits up to timeoutMs for the process to end; a process still running then is killed.
// Answers true when it ended by itself.
bool awaitProcessExitOrKill(pid_t pid, int timeoutMs);

} // namespace kovrant::platform
