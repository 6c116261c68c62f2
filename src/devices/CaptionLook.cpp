#include "CaptionLook.h"

#include "skin/TSkin.h"

namespace kovrant {

namespace {
constexpr uint32_t White = 0xFFFFFF;
}

// Styles a named button's existing caption from a look, always in white, with left mapped to -1
// and bold to TextStyle::Bold.
void ApplyCaptionLook(TSkin& page, const QString& name, const CaptionLook& look) {
    // A name with no button on the page is skipped without error.
    if (const TSkinButton* button = page.FindButton(name))
        page.SetCaptionStyle(name, button->caption(), look.left ? -1 : 0,
                             TextStyle{look.size, look.bold ? int(TextStyle::Bold) : 0, White},
                             look.wrapped);
}

void ApplyCaptionLooks(TSkin& page, std::span<const CaptionLook> looks) {
    for (const CaptionLook& look : looks)
        ApplyCaptionLook(page, QLatin1String(look.name), look);
}

} // namespace kovrant
