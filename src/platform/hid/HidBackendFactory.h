#pragma once

#include "HidBackend.h"
#include "platform/hid/simulated/SimMemoryFile.h"

#include <memory>

namespace kovrant::platform {

// The backend a program run asks for: the simulated one over the emulators named in
// simulateList ("all" or model names separated by commas, a model's emulator settings
// after a colon: "RV62:layout=3,noprotocol,RV31"), else hidraw. With a
// simStateFolder the emulators keep their memory there across runs; without one each
// run starts from factory memory and writes nothing. Answers nullptr with a one-line
// reason for an unknown model name, a setting that does not parse, or a state folder that cannot be
// used; report receives the memory files refused or not saved.
std::unique_ptr<HidBackend> createHidBackend(const QString& simulateList,
                                             const QString& simStateFolder,
                                             const SimMemoryFile::Report& report, QString& error);

} // namespace kovrant::platform
