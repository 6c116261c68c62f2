#pragma once

#include "SimDevice.h"
#include "SimSettings.h"
#include "VendorHidEmulator.h"

#include <memory>
#include <optional>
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

// The emulator of a model or bootloader by its name (case-insensitive), powered up with
// the settings, or nullptr. Settings reach only emulators that take them (takesSimSettings).
std::unique_ptr<SimDevice> createSimDevice(std::string_view model,
                                           const SimSettings& settings = {});
// Whether the emulator of a model reads settings.
bool takesSimSettings(std::string_view model);

// One emulator a --simulate list asks for, by the name the catalogue spells.
struct SimPlug {
    std::string model;
    SimSettings settings;
    bool operator==(const SimPlug&) const = default;
};

// Parses a --simulate list: model names separated by commas, "all" for every model; a
// model's settings follow its name after a colon, up to the next word that is a model
// name ("RV62:layout=3,noprotocol,RV31"). Answers nullopt with a one-line reason that
// names the word at fault: an unknown model, an unknown setting or a bad value, settings
// for a model that takes none, an empty list.
std::optional<std::vector<SimPlug>> parseSimList(std::string_view list, std::string& error);

} // namespace kovrant::sim
