#pragma once

#include <QTextStream>

namespace kovrant::platform {
class HidController;
}

namespace kovrant::cli {

// Lists every HID interface with its identity, capabilities and the supported model that
// takes it, as a table or JSON.
int runDevices(platform::HidController& controller, bool json, QTextStream& out, QTextStream& err);

} // namespace kovrant::cli
