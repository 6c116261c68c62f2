#pragma once

#include <QString>

namespace kovrant {

struct DialogHost;

// The user guide that "Help" opens: one HTML page in the data folder, shown by the
// desktop's browser.
class UserGuide {
public:
    static QString Path();
    // Asks the desktop to show the guide; when it is not installed, says so in the
    // skinned message box over the host's window.
    static void Open(const DialogHost& host);
};

} // namespace kovrant
