/*
 * Reads the words of a settings list one at a time into a SimSettings. takeSimSetting matches a
 * word's name and passes numeric values to a local parser that takes decimal or 0x hexadecimal up
 * to a bound. On any failure it fills the caller's error string with the word and with the forms
 * from simSettingWords.
 */
#include "SimSettings.h"

#include <charconv>

namespace kovrant::sim {

namespace {

// A whole number, decimal or 0x hexadecimal, at most max.
std::optional<unsigned> number(std::string_view text, unsigned max) {
    int base = 10;
    // The prefix is stripped only when a digit could follow it, so "0x" alone stays base 10 and
    // then fails at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    // Parsing into unsigned rejects a minus sign and overflow, and the end check rejects trailing
    // text. So "-1", "12abc" and "0x" give nullopt, and "0x0F" gives 15.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

} // namespace

std::string_view simSettingWords() {
    return "layout=0-15, noprotocol, version=N";
}

bool takeSimSetting(std::string_view word, SimSettings& settings, std::string& error) {
    if (word == "noprotocol") {
        settings.noProtocol = true;
        return true;
    }
    // A word without '=' gives the whole word as its name and an empty value. The equals checks
    // below then send a bare "layout" to the unknown-setting message rather than to a bad-value
    // one.
    const size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? "" : word.substr(equals + 1);
    if (name == "layout" && equals != std::string_view::npos) {
        if (const auto index = number(value, 15)) {
            settings.layout = uint8_t(*index);
            return true;
        }
        error = "bad value in '" + std::string(word) + "': layout takes 0 to 15";
        return false;
    }
    if (name == "version" && equals != std::string_view::npos) {
        if (const auto version = number(value, 0xFFFF)) {
            settings.version = uint16_t(*version);
            return true;
        }
        error = "bad value in '" + std::string(word) + "': version takes 0 to 0xFFFF";
        return false;
    }
    error = "unknown setting '" + std::string(word) +
            "' (settings: " + std::string(simSettingWords()) + ")";
    return false;
}

} // namespace kovrant::sim
