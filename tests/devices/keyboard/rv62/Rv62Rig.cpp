/*
 * Builds the bus lines the RV62 suite compares. sequence() trims the rig's log to the lines a test
 * checks. profileReads() lists the windowed reads an attach makes of each profile's settings,
 * colours and key pages. Each read is a "set 40" that names address and length, then a get whose
 * report depends on the length.
 */
#include "Rv62Rig.h"

#include <cstdio>

namespace kovrant::test {

namespace {

// Writes "0x" and then uppercase hex digits, so 0x11000 gives "0x11000". Sixteen chars hold the
// widest 32-bit value and the terminator.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Windows up to 256 bytes are fetched with report 44 and longer ones with 42. The 116-byte
// settings give "get 44" and the 362-byte colours give "get 42".
void window(std::vector<std::string>& lines, uint32_t address, size_t length) {
    lines.push_back("set 40 " + hex(address) + " " + std::to_string(length));
    lines.push_back(length <= 256 ? "get 44" : "get 42");
}

} // namespace

std::vector<std::string> Rv62Test::sequence() const {
    std::vector<std::string> lines;
    bool afterIndicators = false;
    for (const std::string& line : log()) {
        // A "get 13" right after a "get 18" is dropped too. afterIndicators holds whether the
        // previous line was "get 18", and it is updated only after mirrorFrame has read it.
        const bool mirrorFrame = afterIndicators && line == "get 13";
        afterIndicators = line == "get 18";
        if (line.rfind("input", 0) == 0 || line == "get 16" || line == "get 14" ||
            line == "get 18" || line == "set 3F" || mirrorFrame)
            continue;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Rv62Test::profileReads(int profile) {
    std::vector<std::string> lines;
    // A profile below zero reads all five. For p=0 the settings are at 0x10000 and the colours at
    // 0x11000, then 0x6800/2048 = 13 page windows run from 0x12000 to 0x18000. Profile p's
    // settings sit at 0x10000*(p+1).
    for (int p = 0; p < 5; ++p) {
        if (profile >= 0 && p != profile)
            continue;
        window(lines, 0x10000u * uint32_t(p + 1), 116);
        window(lines, 0x10000u * uint32_t(p) + 0x11000, 362);
        for (uint32_t at = 0; at < 0x6800; at += 2048)
            window(lines, 0x10000u * uint32_t(p) + 0x12000 + at, 2048);
    }
    return lines;
}

} // namespace kovrant::test
