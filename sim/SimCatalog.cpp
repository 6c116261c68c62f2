/*
 * Holds the catalogue of emulated models and turns a name into a running emulator. Names match
 * without regard to case. A bootloader name is a model name plus "-BOOT". createSimDevice tries
 * the settings-reading emulators first, then the plain catalogue entries (RV31 gets its own
 * emulator), then the bootloader names. parseSimList splits a --simulate list into plugs spelled
 * as the catalogue spells them, and it hands settings words to the model named before them.
 */
#include "SimCatalog.h"

#include "FeatureBootloaderEmulator.h"
#include "sim/rv31/Rv31Emulator.h"
#include "sim/rv62/Rv62Emulator.h"
#include "sim/rv84/Rv84Emulator.h"

#include <algorithm>
#include <cctype>

namespace kovrant::sim {

namespace {

// This vendor id is shared by every model built with vyrModel. The Zaro monitor carries its own
// vendor id.
constexpr uint16_t VyrVendor = 0x3938;
// The models whose firmware is updated through the feature-report bootloader.
constexpr const char* BootloaderModels[] = {"RV31", "RV62", "RV84", "RV84-1", "RV84-2", "RV97"};
// Each BootloaderModels entry must also be a model in simModels. createSimDevice strips this
// suffix and dereferences the lookup of what remains.
constexpr std::string_view BootloaderSuffix = "-BOOT";

// Feature reports as the protocol tables list them, in data bytes after the id.
const std::vector<SimFeatureReport> Rv31Features{{0x06, 7}, {0x20, 59},  {0x3F, 4},  {0x40, 1},
                                                 {0x41, 2}, {0x42, 258}, {0x43, 297}};
const std::vector<SimFeatureReport> Rv53Features{{0x20, 64}, {0x3F, 4}};
const std::vector<SimFeatureReport> Rv97Features{{0x06, 7}, {0x20, 31}, {0x3F, 4}};

// The long memory reports (0x42, 0x43) carry the address, the length and a long piece.
std::vector<SimFeatureReport> keyboardFeatures(uint16_t settingsBytes, uint16_t colourBytes,
                                               uint16_t longBytes) {
    // The report ids are the same for every keyboard, and only three lengths vary by model. For
    // example, RV62 passes 116, 360 and 2054, which become the sizes of 0x14, 0x20 and both 0x42
    // and 0x43.
    return {{0x06, 7},   {0x10, 7},           {0x11, 256},
            {0x12, 256}, {0x13, 768},         {0x14, settingsBytes},
            {0x16, 1},   {0x18, 12},          {0x19, 1},
            {0x1A, 256}, {0x20, colourBytes}, {0x3F, 4},
            {0x40, 6},   {0x42, longBytes},   {0x43, longBytes},
            {0x44, 262}, {0x45, 262},         {0x46, 6}};
}

// The usage is set equal to the usage page.
SimModel vyrModel(std::string model, uint16_t productId, uint16_t version, std::string product,
                  uint16_t usagePage, uint8_t reportId, std::vector<SimFeatureReport> features) {
    SimModel entry;
    entry.identity = {std::move(model), VyrVendor, productId, version, "Vyr", std::move(product)};
    entry.usagePage = usagePage;
    entry.usage = usagePage;
    entry.ioReportId = reportId;
    entry.features = std::move(features);
    return entry;
}

// An ioReportId of 0 means the device uses no report ids. The monitor has 64-byte input and output
// reports and no feature reports.
SimModel zaroMonitor() {
    SimModel entry;
    entry.identity = {"Zaro", 0x0CF2, 0x7750, 0x0100, "Vyr", "Zaro Gaming Monitor"};
    entry.usagePage = 0xFF72;
    entry.usage = 0x00A1;
    entry.ioReportId = 0;
    entry.inputBytes = 64;
    entry.outputBytes = 64;
    return entry;
}

// The emulators that read settings, by model.
struct SettingsEmulator {
    const char* model;
    std::unique_ptr<SimDevice> (*create)(const SimSettings& settings);
};
// Only the models listed here read settings, which is what takesSimSettings reports. They are
// checked before simModels, so these names never reach the generic emulator. The three RV84 names
// share one emulator class built from different models.
const SettingsEmulator SettingsEmulators[] = {
    {"RV62",
     [](const SimSettings& settings) -> std::unique_ptr<SimDevice> {
         return std::make_unique<Rv62Emulator>(settings);
     }},
    {"RV84",
     [](const SimSettings& settings) -> std::unique_ptr<SimDevice> {
         return std::make_unique<Rv84Emulator>(rv84SimModel(), settings);
     }},
    {"RV84-1",
     [](const SimSettings& settings) -> std::unique_ptr<SimDevice> {
         return std::make_unique<Rv84Emulator>(rv84v1SimModel(), settings);
     }},
    {"RV84-2",
     [](const SimSettings& settings) -> std::unique_ptr<SimDevice> {
         return std::make_unique<Rv84Emulator>(rv84v2SimModel(), settings);
     }},
};

// Each character is cast to unsigned char because passing a negative char to std::tolower is
// undefined.
std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return result;
}

} // namespace

const std::vector<SimModel>& simModels() {
    // The list is built once, on the first call. The vector lives for the rest of the program, so
    // pointers that findSimModel returns stay valid.
    static const std::vector<SimModel> models{
        vyrModel("RV31", 0x1179, 0x0210, "RV31 Gaming Mouse", 0xFF19, 4, Rv31Features),
        vyrModel("RV53", 0x1161, 0x0012, "RV53 Gaming Mouse", 0xFF32, 4, Rv53Features),
        vyrModel("RV62", 0x1178, 0x0205, "RV62 Gaming Keyboard", 0xFF19, 9,
                 keyboardFeatures(116, 360, 2054)),
        vyrModel("RV84", 0x1160, 0x0105, "RV84 Gaming Keyboard", 0xFF19, 9,
                 keyboardFeatures(119, 384, 1030)),
        vyrModel("RV84-1", 0x1227, 0x0010, "RV84-1 Gaming Keyboard", 0xFF19, 9,
                 keyboardFeatures(119, 384, 1030)),
        vyrModel("RV84-2", 0x1228, 0x0010, "RV84-2 Gaming Keyboard", 0xFF19, 9,
                 keyboardFeatures(119, 384, 1030)),
        vyrModel("RV97", 0x1162, 0x0102, "RV97 Gaming Mouse Mat", 0xFF19, 4, Rv97Features),
        zaroMonitor(),
    };
    return models;
}

const SimModel* findSimModel(std::string_view model) {
    // The search is a linear scan that lowers each name in turn. The first match wins.
    const std::string wanted = lower(model);
    for (const SimModel& entry : simModels())
        if (lower(entry.identity.model) == wanted)
            return &entry;
    return nullptr;
}

// Builds a fresh vector on every call, for example "RV84-1-BOOT".
std::vector<std::string> simBootloaderNames() {
    std::vector<std::string> names;
    for (const char* model : BootloaderModels)
        names.push_back(model + std::string(BootloaderSuffix));
    return names;
}

namespace {

const SettingsEmulator* settingsEmulator(std::string_view model) {
    for (const SettingsEmulator& entry : SettingsEmulators)
        if (lower(entry.model) == lower(model))
            return &entry;
    return nullptr;
}

// The catalogue's spelling of a model or bootloader name, or empty.
std::string catalogueName(std::string_view name) {
    // Plain models are checked before bootloader names. For example, "rv62-boot" answers
    // "RV62-BOOT", and "rv62" answers "RV62".
    if (const SimModel* entry = findSimModel(name))
        return entry->identity.model;
    for (const std::string& bootloader : simBootloaderNames())
        if (lower(bootloader) == lower(name))
            return bootloader;
    return {};
}

std::string knownModels() {
    // The list starts with "all" so that the error messages name every word parseSimList accepts.
    std::string known = "all";
    for (const SimModel& entry : simModels())
        known += ", " + entry.identity.model;
    for (const std::string& bootloader : simBootloaderNames())
        known += ", " + bootloader;
    return known;
}

} // namespace

std::unique_ptr<SimDevice> createSimDevice(std::string_view model, const SimSettings& settings) {
    // The order of these checks matters. A settings emulator must win over the catalogue entry of
    // the same name.
    if (const SettingsEmulator* entry = settingsEmulator(model))
        return entry->create(settings);
    if (const SimModel* entry = findSimModel(model)) {
        if (entry->identity.model == "RV31")
            return std::make_unique<Rv31Emulator>(*entry);
        return std::make_unique<VendorHidEmulator>(*entry);
    }
    // For example, "rv84-1-boot" matches "RV84-1-BOOT", and stripping the five suffix characters
    // gives "RV84-1". The bootloader then gets that model's normal vendor and product ids.
    for (const std::string& name : simBootloaderNames()) {
        if (lower(name) != lower(model))
            continue;
        const SimModel& normal =
            *findSimModel(std::string_view(name).substr(0, name.size() - BootloaderSuffix.size()));
        return std::make_unique<FeatureBootloaderEmulator>(name, normal.identity.vendorId,
                                                           normal.identity.productId);
    }
    return nullptr;
}

bool takesSimSettings(std::string_view model) {
    return settingsEmulator(model) != nullptr;
}

std::optional<std::vector<SimPlug>> parseSimList(std::string_view list, std::string& error) {
    std::vector<SimPlug> plugs;
    std::string current; // the model the settings words go to: empty before the first
    const auto unknownModel = [&](std::string_view word) {
        error = "unknown model '" + std::string(word) +
                "' for --simulate (known: " + knownModels() + ")";
        return false;
    };
    // A word that is not a model name counts as a setting of the current model. scratch only tests
    // the word. With no current model, or a model that reads no settings and a word that is no
    // setting either, the word is reported as an unknown model. A valid setting for a model that
    // takes none gets its own message. Otherwise it changes the settings of the last plug.
    const auto takeSetting = [&](std::string_view word) {
        SimSettings scratch;
        std::string reason;
        if (current.empty() ||
            (!takesSimSettings(current) && !takeSimSetting(word, scratch, reason)))
            return unknownModel(word);
        if (!takesSimSettings(current)) {
            error = "--simulate " + current + ": takes no settings ('" + std::string(word) + "')";
            return false;
        }
        if (!takeSimSetting(word, plugs.back().settings, reason)) {
            error = "--simulate " + current + ": " + reason;
            return false;
        }
        return true;
    };
    size_t start = 0;
    // The "<=" together with clamping npos to the size makes the loop handle the piece after the
    // last comma. For example, "RV62:layout=3,noprotocol,RV31" yields three words. Empty words
    // from ",," or a trailing comma are skipped. An empty list runs once with an empty word and
    // adds no plug.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view word = list.substr(start, comma - start);
        start = comma + 1;
        if (word.empty())
            continue;
        const size_t colon = word.find(':');
        const std::string_view head = word.substr(0, colon);
        // "all" adds every catalogue model but no bootloader. Since "all" reads no settings,
        // settings words after it fail.
        if (lower(head) == "all") {
            current = "all";
            for (const SimModel& entry : simModels())
                plugs.push_back({entry.identity.model, {}});
        } else if (const std::string name = catalogueName(head); !name.empty()) {
            current = name;
            plugs.push_back({name, {}});
        } else if (colon != std::string_view::npos) {
            unknownModel(head);
            return std::nullopt;
        } else {
            if (!takeSetting(word))
                return std::nullopt;
            continue;
        }
        // Everything after the first colon is passed on as one settings word.
        const std::string_view setting =
            colon == std::string_view::npos ? std::string_view() : word.substr(colon + 1);
        if (!setting.empty() && !takeSetting(setting))
            return std::nullopt;
    }
    // This also catches a list made only of commas.
    if (plugs.empty()) {
        error = "no model in the --simulate list (known: " + knownModels() + ")";
        return std::nullopt;
    }
    return plugs;
}

} // namespace kovrant::sim
