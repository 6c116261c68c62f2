/*
 * Builds the RV62 keyboard device: the keyboard core, given the RV62 model table and the traits
 * derived from it.
 */
#include "TClassDevice20QPL.h"

#include "Rv62Model.h"
#include "devices/keyboard/KeyboardTraits.h"

namespace kovrant {

namespace {
const DeviceModelTraits Traits = keyboardTraits(keyboard::Rv62Model.identity);
}

TClassDevice20QPL::TClassDevice20QPL(DeviceHost& host)
    : KeyboardDevice(host, keyboard::Rv62Model, Traits) {}

} // namespace kovrant
