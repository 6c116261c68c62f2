/*
 * Builds keyboard emulators from the simulator catalogue and derives the lines keyboard suites
 * compare against: sequence() filters the recorded log down to commands and memory transfers, and
 * profileReads() rebuilds the attach read from the expected sizes.
 */
#include "KeyboardRig.h"

#include <cstdio>

namespace kovrant::test {

namespace {

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

} // namespace

std::unique_ptr<sim::KeyboardEmulator> keyboardEmulator(std::string_view model,
                                                        const sim::SimSettings& settings) {
    std::unique_ptr<sim::SimDevice> made = sim::createSimDevice(model, settings);
    // A model that is not a keyboard gives null, and made frees the object on return; ownership
    // moves only after the cast succeeds.
    auto* keyboard = dynamic_cast<sim::KeyboardEmulator*>(made.get());
    if (!keyboard)
        return nullptr;
    made.release();
    return std::unique_ptr<sim::KeyboardEmulator>(keyboard);
}

std::vector<std::string> KeyboardTest::sequence() const {
    std::vector<std::string> lines;
    bool afterIndicators = false;
    for (const std::string& line : log()) {
        // Computed before afterIndicators is updated, so only a "get 13" directly after "get 18"
        // is dropped.
        const bool mirrorFrame = afterIndicators && line == "get 13";
        afterIndicators = line == "get 18";
        if (line.rfind("input", 0) == 0 || line == "get 16" || line == "get 14" ||
            line == "get 18" || line == "set 3F" || mirrorFrame)
            continue;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> KeyboardTest::profileReads(int profile) const {
    std::vector<std::string> lines;
    const auto window = [&](uint32_t address, size_t length) {
        lines.push_back("set 40 " + hex(address) + " " + std::to_string(length));
        lines.push_back(length <= 256 ? "get 44" : "get 42");
    };
    for (int p = 0; p < 5; ++p) {
        if (profile >= 0 && p != profile)
            continue;
        // Settings sit at 0x10000·(p+1), colours and pages at 0x11000 and 0x12000 above 0x10000·p;
        // with pages of 4096 in pieces of 2048, profile 1 reads its pages at 0x22000 and 0x22800.
        window(0x10000u * uint32_t(p + 1), sizes.settings);
        window(0x10000u * uint32_t(p) + 0x11000, sizes.colours);
        for (size_t at = 0; at < sizes.pages; at += sizes.piece)
            window(0x10000u * uint32_t(p) + 0x12000 + uint32_t(at),
                   std::min(sizes.piece, sizes.pages - at));
    }
    return lines;
}

} // namespace kovrant::test
