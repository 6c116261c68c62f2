#pragma once

#include "SimDevice.h"
#include "VendorHidEmulator.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovrant::sim {

// Every emulated model, in the order `--simulate all` plugs them.
const std::vector<SimModel>& simModels();
// The emulated model of a name (case-insensitive), or nullptr.
const SimModel* findSimModel(std::string_view model);

// The names of the models emulated in their feature-report bootloader ("RV31-BOOT"):
// plugged by name only, as a device is never in both modes at once.
std::vector<std::string> simBootloaderNames();

// The emulator of a model or bootloader by its name (case-insensitive), or nullptr.
std::unique_ptr<SimDevice> createSimDevice(std::string_view model);

// Splits a --simulate list ("all" or names separated by commas); unknown names are
// returned in unknown.
std::vector<std::string> expandSimList(std::string_view list, std::vector<std::string>& unknown);

} // namespace kovrant::sim
