#pragma once

#include <QString>

namespace kovrant::platform {

// The folder, private to the user (mode 0700), where the running instance keeps its lock
// and its socket: $XDG_RUNTIME_DIR/kovrant, or a private folder in the temporary folder
// when no runtime folder is set. Empty when neither can be made safe; problem (when
// given) then says why, naming the folder.
QString instanceRuntimeFolder(QString* problem = nullptr);

} // namespace kovrant::platform
