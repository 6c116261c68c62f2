#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovrant::sim {

// What a --simulate list may tell one emulator before it powers up
// ("RV62:layout=3,noprotocol"). Only emulators that read settings take them.
struct SimSettings {
    std::optional<uint8_t> layout;   // "layout=N", 0 to 15: the layout index the keyboard reports
    bool noProtocol = false;         // "noprotocol": firmware without the memory protocol
    std::optional<uint16_t> version; // "version=N": device version number (0x0105 or 261)

    bool empty() const { return !layout && !noProtocol && !version; }
    bool operator==(const SimSettings&) const = default;
};

// The words a settings-reading emulator takes, for messages: "layout=0-15, noprotocol,
// version=N".
std::string_view simSettingWords();

// Takes one setting word into settings; false with a one-line reason naming the word
// when it is unknown or its value is bad.
bool takeSimSetting(std::string_view word, SimSettings& settings, std::string& error);

} // namespace kovrant::sim
