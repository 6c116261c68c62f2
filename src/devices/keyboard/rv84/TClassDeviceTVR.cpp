/*
 * Defines constructors for the three RV84 variants. Each one hands the keyboard core its own model
 * table and the traits built from that table's identity row.
 */
#include "TClassDeviceTVR.h"

#include "Rv84Models.h"
#include "devices/keyboard/KeyboardTraits.h"

namespace kovrant {

namespace {
// The models are constinit, so they are already filled in when these traits are initialized
// dynamically.
const DeviceModelTraits Rv84Traits = keyboardTraits(keyboard::Rv84Model.identity);
const DeviceModelTraits Rv84v1Traits = keyboardTraits(keyboard::Rv84v1Model.identity);
const DeviceModelTraits Rv84v2Traits = keyboardTraits(keyboard::Rv84v2Model.identity);
} // namespace

TClassDeviceTVR::TClassDeviceTVR(DeviceHost& host)
    : KeyboardDevice(host, keyboard::Rv84Model, Rv84Traits) {}

TClassDeviceTVR_1::TClassDeviceTVR_1(DeviceHost& host)
    : KeyboardDevice(host, keyboard::Rv84v1Model, Rv84v1Traits) {}

TClassDeviceTVR_2::TClassDeviceTVR_2(DeviceHost& host)
    : KeyboardDevice(host, keyboard::Rv84v2Model, Rv84v2Traits) {}

} // namespace kovrant
