#include "Rv31Emulator.h"

#include "SimCatalog.h"

namespace kovrant::test {

std::unique_ptr<sim::VendorHidEmulator> makeRv31Emulator(uint16_t versionNumber) {
    sim::SimModelSpec spec = *sim::findSimModel("RV31");
    spec.identity.versionNumber = versionNumber;
    return std::make_unique<sim::VendorHidEmulator>(std::move(spec));
}

} // namespace kovrant::test
