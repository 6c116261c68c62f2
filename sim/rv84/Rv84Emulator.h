#pragma once

#include "sim/keyboard/KeyboardEmulator.h"

namespace kovrant::sim {

// The tables of the RV84 family: one board (128 key elements, LED matrix of 8 x 16, 114
// key pages), 119-byte settings block, 386-byte key colour block (cell = row x 16 +
// column), factory lighting per profile, 1024-byte long pieces. The variants differ in
// checksum seed and layouts. The grid, pages and differences from the RV62 are listed in
// README.md.
const KeyboardSimModel& rv84SimModel();   // US, RUSSIA, UK, BR
const KeyboardSimModel& rv84v1SimModel(); // US_INT, TURKEY, GERMAN, FRENCH
const KeyboardSimModel& rv84v2SimModel(); // ITALIAN, SPANISH

// A keyboard of the RV84 family: the keyboard engine on one of the tables above, with
// the identity and collection of the catalogue row the table names.
class Rv84Emulator : public KeyboardEmulator {
public:
    explicit Rv84Emulator(const KeyboardSimModel& model = rv84SimModel(),
                          const SimSettings& settings = {});
};

} // namespace kovrant::sim
