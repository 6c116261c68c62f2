/*
 * Copies a settings block into a feature report buffer, overwrites its last two bytes with the
 * preview or commit marker, and sends it once. A commit that is not quiet keeps the host busy for
 * the whole send.
 */
#include "LivePreview.h"

#include "BusyScope.h"
#include "FeatureBuffer.h"
#include "TClassDevice.h"

#include <cstring>
#include <optional>

namespace kovrant {

bool sendLivePreview(TClassDevice& device, DeviceHost& host, uint8_t reportId,
                     std::span<const uint8_t> block, const PreviewMarkers& markers, bool commit,
                     bool quiet) {
    // The marker takes the last two bytes, so a shorter block has no room for it and nothing is
    // sent.
    if (block.size() < 2)
        return false;
    FeatureBuffer buffer(reportId, block.size());
    const std::span<uint8_t> data = buffer.data();
    std::memcpy(data.data(), block.data(), block.size());
    const auto& marker = commit || quiet ? markers.commit : markers.preview;
    data[data.size() - 2] = marker[0];
    data[data.size() - 1] = marker[1];
    // The scope lives until return, so the busy state covers the SetFeatureReport call.
    std::optional<BusyScope> busy;
    if (commit && !quiet)
        busy.emplace(host);
    return device.SetFeatureReport(reportId, data.data(), uint16_t(data.size()));
}

} // namespace kovrant
