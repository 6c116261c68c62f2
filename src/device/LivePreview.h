#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kovrant {

class DeviceHost;
class TClassDevice;

// A device's live preview: the settings block with its last two bytes replaced by a
// marker, sent once as a feature report. The preview marker asks the device to show the
// settings without keeping them; the commit marker restores or keeps them for good.
struct PreviewMarkers {
    std::array<uint8_t, 2> preview;
    std::array<uint8_t, 2> commit;
};

// Sends the block; commit or quiet choose the commit marker. A commit that is not quiet
// holds the main window's busy state while it goes out. A failed preview is not retried.
bool sendLivePreview(TClassDevice& device, DeviceHost& host, uint8_t reportId,
                     std::span<const uint8_t> block, const PreviewMarkers& markers, bool commit,
                     bool quiet);

} // namespace kovrant
