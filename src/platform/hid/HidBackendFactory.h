#pragma once

#include "HidBackend.h"

#include <memory>

namespace kovrant::platform {

// The backend a program run asks for: the simulated one over the emulators named in
// simulateList ("all" or model names separated by commas), else hidraw. Answers
// nullptr with a one-line reason for an unknown model name.
std::unique_ptr<HidBackend> createHidBackend(const QString& simulateList, QString& error);

} // namespace kovrant::platform
