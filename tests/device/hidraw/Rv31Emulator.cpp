/*
 * Builds a catalogue RV31 emulator whose identity reports the given version number in place of its
 * own.
 */
#include "Rv31Emulator.h"

#include "sim/SimCatalog.h"

namespace kovrant::test {

std::unique_ptr<sim::VendorHidEmulator> makeRv31Emulator(uint16_t versionNumber) {
    sim::SimModel model = *sim::findSimModel("RV31");
    model.identity.versionNumber = versionNumber;
    return std::make_unique<sim::VendorHidEmulator>(std::move(model));
}

} // namespace kovrant::test
