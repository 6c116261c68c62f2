// The RV31 sensitivity page and its five sub-pages: DPI levels with their edit boxes and
// colours, report rate, double-click time, pointer speed and scrolling.

#include "Rv31PageElements.h"
#include "TClassDevice20XB3Pages.h"
#include "controls/TCenterEdit.h"
#include "device/DevicePageHost.h"
#include "skin/TSkin.h"

#include <algorithm>

namespace kovrant {

using namespace rv31pages;

namespace {

// The position of a code here matches the position of its button in Rates. onSubPage turns a
// button's position in Rates into the code to store, and RefreshReportRate turns the shown code
// back into that position.
constexpr uint8_t RateCodes[] = {rv31::Rate125Hz, rv31::Rate250Hz, rv31::Rate500Hz,
                                 rv31::Rate1000Hz};
} // namespace

void TClassDevice20XB3Pages::RefreshReportRate() {
    TSkin* page = SubPage(PollingSubPage);
    if (!page)
        return;
    // The rate shown is whatever ShownReportRate makes of the stored report rate. It is then
    // looked up in RateCodes, and the button at the same position in Rates is checked. For
    // example, Rate500Hz is found at index 2, so Rates[2] is checked.
    const uint8_t shown = TClassDevice20XB3::ShownReportRate(settings().reportRate());
    const uint8_t* found = std::find(std::begin(RateCodes), std::end(RateCodes), shown);
    page->SetChecked(Rates[int(found - std::begin(RateCodes))], true);
    page->Refresh();
}

// Brings every DPI level's controls in line with the settings block. The current level's mode
// button is checked and always usable. Its enable box is checked but disabled, so the active level
// cannot be switched off. Any other level's mode button is usable only while that level is
// enabled.
void TClassDevice20XB3Pages::RefreshDpi() {
    TSkin* page = SubPage(DpiSubPage);
    if (!page)
        return;
    const rv31::SettingsBlock block = settings();
    const int current = block.dpiLevel();
    for (int j = 0; j < DpiLevelCount; ++j) {
        // Controls are numbered from 1, so level j is addressed with j + 1. For example, level 0
        // uses "DPI Mode 1", "DPI Enable 1" and "DPI Color 1".
        const QString mode = numbered("DPI Mode", j + 1);
        const QString enable = numbered("DPI Enable", j + 1);
        const bool isCurrent = j == current;
        const bool enabled = block.level(j).enabled();
        // Example with current level 1 and level 3 disabled: "DPI Mode 4" is greyed out and "DPI
        // Enable 4" is unchecked but can be clicked, while "DPI Enable 2" is checked and locked.
        page->SetEnabled(mode, enabled || isCurrent);
        if (isCurrent)
            page->SetChecked(mode, true);
        page->SetChecked(enable, enabled || isCurrent);
        page->SetEnabled(enable, !isCurrent);
        page->SetColour(numbered("DPI Color", j + 1), block.level(j).colour());
        refreshDpiLevel(j);
    }
    page->Refresh();
    // Lighting is refreshed only when device_.Pages[2] is set and the light effect follows the DPI
    // colours, because only then do the colours just written show on the lighting page.
    if (device_.Pages[2] && block.lightEffect() == rv31::EffectDpiColour)
        RefreshLighting();
}

// Sets one level's slider from LevelDpi and its edit box from RefreshedExactDpi. Both use the
// profile record and the DPI table received from the mouse.
void TClassDevice20XB3Pages::refreshDpiLevel(int j) {
    TSkin* page = SubPage(DpiSubPage);
    if (!page)
        return;
    const rv31::ProfileRecord rec = record();
    const rv31::DpiTable* received = model_.ReceivedDpiTable();
    const int dpi = TClassDevice20XB3::LevelDpi(rec, j, received);
    page->SetSliderValue(numbered("DPI Level TrackBar", j + 1), dpi);
    const int exact = TClassDevice20XB3::RefreshedExactDpi(rec, j, received);
    TCenterEdit* edit = DpiEdit(j);
    if (!edit)
        return;
    // A level whose DPI is below 1 (for example 0) shows "---" instead of a number.
    const QString shown = dpi < 1 ? QStringLiteral("---") : QString::number(exact);
    // The text is written only when it differs. refreshingEdits_ is raised around the write, so
    // onDpiEdited ignores a change that came from here rather than from typing.
    if (edit->text() != shown) {
        refreshingEdits_ = true;
        edit->setText(shown);
        refreshingEdits_ = false;
    }
}

// Each of the three sub-pages is updated only if it exists. Slider positions are converted from
// the record's stored values by the rv31 position helpers. Each control is then enabled or locked
// according to the matching desktop pointer setting.
void TClassDevice20XB3Pages::refreshPointerControls() {
    using P = DevicePageHost::PointerSetting;
    rv31::ProfileRecord rec = record();
    if (TSkin* page = SubPage(DoubleClickSubPage)) {
        const QString bar = QStringLiteral("Double Click Track Bar");
        page->SetSliderValue(bar, rv31::doubleClickPosition(rec.doubleClickMs()));
        enablePointerControl(*page, bar, int(P::DoubleClickTime));
        page->Refresh();
    }
    if (TSkin* page = SubPage(PointerSubPage)) {
        const QString bar = QStringLiteral("Point Speed Track Bar");
        const QString precision = QStringLiteral("Enhance Point Precision");
        page->SetSliderValue(bar, rv31::pointerSpeedPosition(rec.pointerSpeed()));
        page->SetChecked(precision, rec.enhancePrecision());
        enablePointerControl(*page, bar, int(P::Speed));
        enablePointerControl(*page, precision, int(P::Acceleration));
        page->Refresh();
    }
    if (TSkin* page = SubPage(ScrollSubPage)) {
        const QString bar = QStringLiteral("Scroll Speed Track Bar");
        const QString onePage = QStringLiteral("Scroll 1 Page");
        // The stored wheel line count is kept to 1..11 for both slider and caption. A stored 0
        // shows as 1, and a stored 20 shows as 11.
        const int lines = std::clamp<int>(rec.wheelLines(), 1, 11);
        page->SetSliderValue(bar, lines);
        page->SetCaption(QStringLiteral("Scroll Line Caption"), QString::number(lines));
        page->SetChecked(onePage, rec.pageScroll());
        enablePointerControl(*page, bar, int(P::WheelLines));
        enablePointerControl(*page, onePage, int(P::PageScroll));
        page->Refresh();
    }
}

// A setting the desktop session cannot take keeps showing the profile's value, disabled,
// and says why when the pointer rests on it.
void TClassDevice20XB3Pages::enablePointerControl(TSkin& page, const QString& name, int setting) {
    const bool available = pointerAvailable(setting);
    page.SetEnabled(name, available);
    // Only a host can say a setting is locked, so there is one to give the reason.
    page.SetHint(name, available ? QString() : host_->ownText(ProgramText::DesktopSettingLocked),
                 !available);
}

// A button's index in Tabs is the sub-page number that gets shown. A button not found in Tabs is
// ignored.
void TClassDevice20XB3Pages::onSensitivityPage(TSkinButton* button) {
    if (const qsizetype tab = Tabs.indexOf(button->name()); tab >= 0)
        ShowSubPage(int(tab));
}

// Dispatches first by sub-page and then by the clicked control's name. The control's value is
// written into the record or its settings block.
void TClassDevice20XB3Pages::onSubPage(int subPage, TSkinButton* button) {
    const QString& name = button->name();
    rv31::ProfileRecord rec = record();
    rv31::SettingsBlock block = rec.settings();
    switch (subPage) {
    case DpiSubPage:
        // DPI control names are tried in the order mode, enable, colour, slider. A level number
        // outside 1..DpiLevelCount skips that branch. Choosing a mode also sends a preview, while
        // toggling an enable box only refreshes the page.
        if (const int n = numberAfter(name, "DPI Mode"); n >= 1 && n <= DpiLevelCount) {
            block.setDpiLevel(uint8_t(n - 1));
            RefreshDpi();
            preview();
        } else if (const int e = numberAfter(name, "DPI Enable"); e >= 1 && e <= DpiLevelCount) {
            block.level(e - 1).setEnabled(button->isChecked());
            RefreshDpi();
        } else if (const int c = numberAfter(name, "DPI Color"); c >= 1 && c <= DpiLevelCount) {
            editDpiColour(c - 1);
        } else if (const int t = numberAfter(name, "DPI Level TrackBar");
                   t >= 1 && t <= DpiLevelCount) {
            // The slider position goes through SetLevelDpi together with the received DPI table.
            // Only that level's slider and edit box are then redrawn, followed by a repaint of the
            // page.
            TClassDevice20XB3::SetLevelDpi(rec, t - 1, button->sliderValue(),
                                           model_.ReceivedDpiTable());
            refreshDpiLevel(t - 1);
            SubPage(DpiSubPage)->Refresh();
        }
        break;
    case PollingSubPage:
        // The button's position in Rates picks the code at the same position in RateCodes. Names
        // not in Rates change nothing.
        if (const qsizetype rate = Rates.indexOf(name); rate >= 0)
            block.setReportRate(RateCodes[rate]);
        break;
    case DoubleClickSubPage:
        if (name == QLatin1String("Double Click Track Bar"))
            rec.setDoubleClickMs(rv31::doubleClickFromPosition(button->sliderValue()));
        break;
    case PointerSubPage:
        if (name == QLatin1String("Point Speed Track Bar"))
            rec.setPointerSpeed(rv31::pointerSpeedFromPosition(button->sliderValue()));
        else if (name == QLatin1String("Enhance Point Precision"))
            rec.setEnhancePrecision(button->isChecked());
        break;
    case ScrollSubPage:
        if (name == QLatin1String("Scroll Speed Track Bar")) {
            rec.setWheelLines(button->sliderValue());
            // The caption follows the slider's raw value as it moves.
            SubPage(ScrollSubPage)
                ->SetCaption(QStringLiteral("Scroll Line Caption"),
                             QString::number(button->sliderValue()));
        } else if (name == QLatin1String("Scroll 1 Page")) {
            rec.setPageScroll(button->isChecked());
        }
        break;
    default:
        break;
    }
}

// Runs when a DPI edit box changes. It does nothing while refreshDpiLevel is writing the box, or
// when StoreTypedDpi refuses the text. Otherwise the slider is moved to the record's exact DPI for
// that level, so slider and box agree.
void TClassDevice20XB3Pages::onDpiEdited(int level) {
    if (refreshingEdits_)
        return;
    TCenterEdit* edit = DpiEdit(level);
    if (!edit)
        return;
    if (!TClassDevice20XB3::StoreTypedDpi(record(), level, edit->text(), model_.ReceivedDpiTable()))
        return;
    if (TSkin* page = SubPage(DpiSubPage)) {
        page->SetSliderValue(numbered("DPI Level TrackBar", level + 1), record().exactDpi(level));
        page->Refresh();
    }
}

void TClassDevice20XB3Pages::onDpiLeft(int level) {
    // What was typed has been kept to the mouse's range as it was typed; the field now
    // shows what is stored.
    refreshDpiLevel(level);
}

// editColour starts from the level's current colour and is given a callback for colours picked
// along the way. If it reports no choice, nothing is stored. On acceptance the colour goes into
// both the level and its swatch in the record. The DPI page and the lighting page are then
// refreshed and a preview is sent.
void TClassDevice20XB3Pages::editDpiColour(int level) {
    rv31::ProfileRecord rec = record();
    rv31::DpiLevel dpi = rec.settings().level(level);
    uint32_t colour = dpi.colour();
    auto apply = [dpi](uint32_t c) mutable { dpi.setColour(c); };
    if (!editColour(colour, apply))
        return;
    dpi.setColour(colour);
    rec.dpiSwatch(level).set(colour);
    RefreshDpi();
    RefreshLighting();
    preview();
}

} // namespace kovrant
