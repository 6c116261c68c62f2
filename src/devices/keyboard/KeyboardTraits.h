#pragma once

#include "KeyboardModel.h"
#include "device/DeviceModelTraits.h"

namespace kovrant {

// The constant answers of a keyboard model: its identity row plus what every keyboard
// shares (report ids 6/5/63/9, category 126, the preset button, the macro editor option).
DeviceModelTraits keyboardTraits(const keyboard::KeyboardIdentity& model);

} // namespace kovrant
