#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kovrant {

// How one model keeps its profiles on disk. Records of models with equal sizes are told
// apart by their seeds, so one model never accepts another's file.
struct ProfileFormat {
    const char* model;
    const char* configFileName; // [Setting] ActiveProfile
    const char* extension;      // of the profile files and of exported profiles
    size_t recordSize;
    uint16_t recordSeed;
    uint16_t blockSeed; // of the inner blocks (settings blocks, key pages)
};

std::span<const ProfileFormat> profileFormats();
// The format of a model by its profile extension without the dot ("RV31"), or nullptr.
const ProfileFormat* findProfileFormat(const char* model);

} // namespace kovrant
