#pragma once

#include <QLoggingCategory>

// What the shell does with the window, the tray and the device list, for bug reports and
// for tests that watch the real program (QT_LOGGING_RULES="kovrant.shell.info=true").
Q_DECLARE_LOGGING_CATEGORY(shellLog)
