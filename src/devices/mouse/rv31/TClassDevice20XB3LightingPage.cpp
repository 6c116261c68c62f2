// The RV31 lighting page: effect, speed, brightness, LED mode, marquee direction and the
// logo and side colours, previewed on the mouse as they change.

#include "Rv31PageElements.h"
#include "TClassDevice20XB3Pages.h"
#include "device/DevicePageHost.h"
#include "skin/TSkin.h"

#include <QMenu>

#include <algorithm>

namespace kovrant {

using namespace rv31pages;

namespace {

// Caption text colour of a colour control that is disabled.
constexpr uint32_t Grey = 0x808080;
// Colour written to both LEDs and both swatches by the reset button.
constexpr uint32_t Red = 0x0000FF;
// Hidden under the DPI-colour effect, and under the static effect unless RGB mode is on.
const QStringList SpeedControls = {"Light Speed Caption", "Light Speed TrackBar",
                                   "Light Speed Fast Caption", "Light Speed Slow Caption"};
// Shown only in single mode, the only mode in which the logo and side colours can be edited.
const QStringList LedReset = {"Reset Single Led Setup", "Reset Single Led Setup Caption"};

} // namespace

// Returns if the lighting page is not built. Every control is derived from the stored effect and
// the RGB flag. For example, with effect flashing and RGB off, single is true. The speed controls
// and marquee controls show, the logo colour is enabled, and the side colour is disabled (grey
// caption) and shows the logo colour.
void TClassDevice20XB3Pages::RefreshLighting() {
    TSkin* page = device_.Pages[2].get();
    if (!page)
        return;
    const rv31::SettingsBlock block = settings();
    const uint8_t effect = block.lightEffect();
    const bool rgb = block.rgbMode();
    const bool dpiColour = effect == rv31::EffectDpiColour;
    const bool single = !rgb && !dpiColour;

    // Any stored effect above EffectDpiColour gets an empty caption, so EffectRows is read only
    // within range.
    page->SetCaption(QStringLiteral("Light Effect Select"),
                     effect <= rv31::EffectDpiColour ? text(EffectRows[effect]) : QString());
    page->SetVisible(SpeedControls, !dpiColour && (effect != rv31::EffectStatic || rgb));
    // The DPI-colour effect always checks single mode and disables both mode toggles. So RGB
    // appears checked only outside that effect.
    page->SetChecked(rgb && !dpiColour ? LedModes[1] : LedModes[0], true);
    page->SetEnabled(LedModes, !dpiColour);
    page->SetVisible(LedReset, single);
    const bool flashing = effect == rv31::EffectFlashing;
    page->SetVisible(Marquee, flashing);
    page->SetVisible(QStringLiteral("Marquee Direction Caption"), flashing);
    page->SetChecked(Marquee[block.marqueeDirection() ? 1 : 0], true);

    const bool logoEnabled = single;
    const bool sideEnabled = single && !flashing;
    page->SetEnabled(QStringLiteral("Led Logo Color"), logoEnabled);
    page->SetEnabled(QStringLiteral("Led Side Color"), sideEnabled);
    page->SetTextColour(QStringLiteral("Led Logo Color Caption"), logoEnabled ? White : Grey);
    page->SetTextColour(QStringLiteral("Led Side Color Caption"), sideEnabled ? White : Grey);

    uint32_t logo = block.logoColour();
    uint32_t side = block.sideColour();
    // In RGB mode the swatches show no fill. Under flashing the side swatch mirrors the logo
    // colour. Under DPI colour both show the colour of the current DPI level, with a level beyond
    // the table clamped to the last one.
    if (rgb && !dpiColour) {
        logo = side = TSkinButton::NoFill;
    } else if (flashing) {
        side = logo;
    } else if (dpiColour) {
        const int level = std::min<int>(block.dpiLevel(), DpiLevelCount - 1);
        logo = side = block.level(level).colour();
    }
    page->SetColour(QStringLiteral("Led Logo Color"), logo);
    page->SetColour(QStringLiteral("Led Side Color"), side);

    const uint8_t speed = block.lightSpeed();
    page->SetSliderValue(QStringLiteral("Light Speed TrackBar"), speed > 1 ? speed - 1 : 0);
    page->SetSliderValue(QStringLiteral("Light Bright TrackBar"), block.brightness());
    page->Refresh();
}

// The mode, marquee and reset branches fall through to a full refresh and a preview. The sliders
// only preview, since the slider already shows the new value. The effect and colour branches hand
// over to the menu or the colour editor.
void TClassDevice20XB3Pages::onLightingPage(TSkin& page, TSkinButton* button) {
    const QString& name = button->name();
    rv31::ProfileRecord rec = record();
    rv31::SettingsBlock block = rec.settings();
    if (name == QLatin1String("Light Effect Select")) {
        if (effectMenu_) {
            const QRect r = button->imageRect().toQRect();
            // The menu opens one pixel below the bottom-left corner of the effect button, in
            // screen coordinates.
            effectMenu_->popup(page.mapToGlobal(r.bottomLeft() + QPoint(0, 1)));
        }
        return;
    }
    if (const qsizetype mode = LedModes.indexOf(name); mode >= 0) {
        block.setRgbMode(mode == 1);
    } else if (const qsizetype direction = Marquee.indexOf(name); direction >= 0) {
        block.setMarqueeDirection(uint8_t(direction));
    } else if (name == QLatin1String("Led Logo Color") || name == QLatin1String("Led Side Color")) {
        editLightColour(name == QLatin1String("Led Logo Color"));
        return;
    } else if (name == QLatin1String("Light Speed TrackBar")) {
        block.setLightSpeed(uint8_t(button->sliderValue() + 1));
        preview();
        return;
    } else if (name == QLatin1String("Light Bright TrackBar")) {
        block.setBrightness(uint8_t(button->sliderValue()));
        preview();
        return;
    } else if (name == QLatin1String("Reset Single Led Setup")) {
        // Both the LED colours and their swatches are reset, so the refreshed page and the preview
        // agree.
        block.setLogoColour(Red);
        block.setSideColour(Red);
        rec.logoSwatch().set(Red);
        rec.sideSwatch().set(Red);
    } else {
        return;
    }
    RefreshLighting();
    preview();
}

// Called from the effect menu actions made in Build, with the action's index as the effect value.
void TClassDevice20XB3Pages::chooseEffect(uint8_t effect) {
    settings().setLightEffect(effect);
    RefreshLighting();
    preview();
}

// Returns false at once without a host. For each colour the editor shows, the callback writes that
// colour, previews it on the mouse and writes the starting colour back. So only the caller's later
// apply stores the confirmed colour.
bool TClassDevice20XB3Pages::editColour(uint32_t& colour,
                                        const std::function<void(uint32_t)>& apply) {
    if (!host_)
        return false;
    const uint32_t start = colour;
    // The editor previews by putting each colour into the record for a moment; the
    // record keeps the starting colour until the user confirms.
    const bool confirmed = host_->editColour(device_, colour, [&](uint32_t shown) {
        apply(shown);
        preview();
        apply(start);
    });
    return confirmed;
}

void TClassDevice20XB3Pages::editLightColour(bool logo) {
    rv31::ProfileRecord rec = record();
    rv31::SettingsBlock block = rec.settings();
    uint32_t colour = logo ? block.logoColour() : block.sideColour();
    // Writes into the logo colour or the side colour according to the flag. The same function
    // serves both the live preview and the final store.
    auto apply = [block, logo](uint32_t c) mutable {
        logo ? block.setLogoColour(c) : block.setSideColour(c);
    };
    if (!editColour(colour, apply))
        return;
    // Runs only after confirmation. Only a confirmed logo colour is offered to the recent-colour
    // list.
    apply(colour);
    if (logo) {
        rec.logoSwatch().set(colour);
        keepRecentColour(colour);
    } else {
        rec.sideSwatch().set(colour);
    }
    RefreshLighting();
    preview();
}

// Does nothing if the colour is already among the recent colours. Otherwise it overwrites the last
// slot and points the recent index at it. Each new colour lands in that same slot, so the earlier
// slots keep their colours.
void TClassDevice20XB3Pages::keepRecentColour(uint32_t colour) {
    rv31::ProfileRecord rec = record();
    for (int i = 0; i < rv31::RecentColourCount; ++i)
        if (rec.recentColour(i) == colour)
            return;
    const int last = rv31::RecentColourCount - 1;
    rec.setRecentColour(last, colour);
    rec.setRecentIndex(last);
}

} // namespace kovrant
