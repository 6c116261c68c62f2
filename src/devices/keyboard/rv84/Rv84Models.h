#pragma once

#include "devices/keyboard/KeyboardModel.h"

namespace kovrant::keyboard {

// The RV84 keyboard family as data: one platform in three variants that differ in
// identity, firmware, checksum seeds, layouts, the mode-11 frame retry and the WASD
// caption.
extern const KeyboardModel Rv84Model;
extern const KeyboardModel Rv84v1Model;
extern const KeyboardModel Rv84v2Model;

} // namespace kovrant::keyboard
