#pragma once

namespace kovrant {

class DevicePageHost;

// Asks, in the skinned message box, whether all settings of the shown profile may go
// back to the factory's; true when the user agreed.
bool ConfirmFactoryReset(DevicePageHost& host);

} // namespace kovrant
