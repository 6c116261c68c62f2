#pragma once

#include "sim/VendorHidEmulator.h"

#include <cstdint>
#include <memory>

namespace kovrant::test {

// The RV31 firmware of the emulator catalogue, reporting another version number.
std::unique_ptr<sim::VendorHidEmulator> makeRv31Emulator(uint16_t versionNumber);

} // namespace kovrant::test
