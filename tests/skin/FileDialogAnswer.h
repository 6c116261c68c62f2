#pragma once

#include <QString>

namespace kovrant::test {

// Chooses path in the next file dialog as soon as it is the active modal window, however
// long it takes to come up; a click that opens it can then run as a user's would.
void chooseInNextFileDialog(const QString& path);

} // namespace kovrant::test
