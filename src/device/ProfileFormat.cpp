/*
 * Holds the fixed table of per-model profile formats and looks a model up by name.
 */
#include "ProfileFormat.h"

#include <array>
#include <cstring>

namespace kovrant {

namespace {

// The record sizes and seeds are taken as given. Models that share a record size have different
// record seeds, so a checksum made with one seed does not validate for another model.
constexpr std::array Formats{
    ProfileFormat{"RV31", "Config_RV31.ini", ".RV31", 22351, 0x4AB3, 0x4AB3},
    ProfileFormat{"RV53", "Config_RV53.ini", ".RV53", 72684, 0x4A99, 0x8032},
    ProfileFormat{"RV97", "Config_RV97.ini", ".RV97", 1157, 0x4A9A, 0x8032},
    ProfileFormat{"RV62", "config_RV62.ini", ".RV62", 276092, 0x4AB0, 0x4AB2},
    ProfileFormat{"RV84", "config_RV84.ini", ".RV84", 302469, 0x4A98, 0x4A99},
    ProfileFormat{"RV84-2", "config_RV84-2.ini", ".RV84-2", 302469, 0x4B60, 0x4B60},
    ProfileFormat{"RV84-1", "config_RV84-1.ini", ".RV84-1", 302469, 0x4B5F, 0x4B5F},
    ProfileFormat{"ZAROMO", "Config_ZAROMO.ini", ".ZAROMO", 1136, 0x8442, 0x8032},
};

} // namespace

std::span<const ProfileFormat> profileFormats() {
    return Formats;
}

// The lookup is an exact, case-sensitive match, scanned in table order. The first matching entry
// is returned, and nullptr when none matches.
const ProfileFormat* findProfileFormat(const char* model) {
    for (const ProfileFormat& format : Formats)
        if (std::strcmp(format.model, model) == 0)
            return &format;
    return nullptr;
}

} // namespace kovrant
