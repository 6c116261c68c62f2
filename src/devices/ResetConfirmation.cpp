/*
 * Shows the warning row and the question row with a blank line between them, titled by the title
 * row; only a box result of 1 counts as agreement.
 */
#include "ResetConfirmation.h"

#include "device/DevicePageHost.h"

namespace kovrant {

namespace {
constexpr int RowResetTitle = 152;
constexpr int RowResetContinue = 153;
constexpr int RowResetAllLost = 154;
} // namespace

bool ConfirmFactoryReset(DevicePageHost& host) {
    const QString message =
        host.text(RowResetAllLost) + QStringLiteral("\n\n") + host.text(RowResetContinue);
    return host.showMessageBox(QStringLiteral("skin_message.ini"), message,
                               host.text(RowResetTitle)) == 1;
}

} // namespace kovrant
