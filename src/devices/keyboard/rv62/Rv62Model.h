#pragma once

#include "devices/keyboard/KeyboardModel.h"

namespace kovrant::keyboard {

// The RV62 gaming keyboard as data: identity, record, memory, layouts and lighting rules.
extern const KeyboardModel Rv62Model;

} // namespace kovrant::keyboard
