#pragma once

#include <QRegion>
#include <QString>

#include <cstdint>
#include <optional>

namespace kovrant {

// The window outline of a "Mask" bitmap: the union of every maximal horizontal run of
// pixels whose colour is not the key colour (0x00BBGGRR, compared as the file stores
// it). Only 8-, 16-, 24- and 32-bit files give an outline; other depths and unreadable
// files give nullopt, which leaves the window rectangular.
std::optional<QRegion> maskRegion(const QString& path, uint32_t keyColour);

} // namespace kovrant
