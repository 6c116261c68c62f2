#pragma once

#include <QTextStream>

namespace kovrant::platform {
class HidController;
}

namespace kovrant::cli {

// Prints "attached"/"detached" lines (path, vendor:product, model as `devices` names it)
// as interfaces come and go, starting with those present, until seconds pass (forever
// when negative) or SIGINT/SIGTERM arrives.
int runMonitor(platform::HidController& controller, int seconds, QTextStream& out);

} // namespace kovrant::cli
