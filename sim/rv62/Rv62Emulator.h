#pragma once

#include "sim/keyboard/KeyboardEmulator.h"

namespace kovrant::sim {

// The RV62 keyboard's table: 116-byte settings block, 362-byte key colour block (cell =
// row x 15 + column), 104 key pages, eight layouts in ANSI, ISO and ABNT2 form. The
// matrix codes and key slots are listed in README.md.
const KeyboardSimModel& rv62SimModel();

// The RV62's firmware: the keyboard engine on the RV62 table, with the identity and
// collection of the catalogue's "RV62" row.
class Rv62Emulator : public KeyboardEmulator {
public:
    explicit Rv62Emulator(const SimSettings& settings = {});
};

} // namespace kovrant::sim
