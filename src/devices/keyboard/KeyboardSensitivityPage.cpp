// The keyboard's sensitivity page: the polling rate, previewed on the keyboard, and the
// session's key repeat, set at once and kept only by Apply; the layout's picture.

#include "KeyboardPageElements.h"
#include "KeyboardPages.h"
#include "skin/TSkin.h"

#include <QLineEdit>

#include <algorithm>

namespace kovrant {

using namespace keyboardpages;

// The slider ranges and starting values match the defaults: rate position 200 (code 1), delay 1,
// rate 31. The test box takes the page as its Qt parent and stays hidden.
void KeyboardPages::buildSensitivityPage() {
    TSkin& sensitivity = *page(SensitivityPage);
    sensitivity.MakeSlider(PollingRate, 0, 200, 200);
    sensitivity.MakeToggle(DelayButtons, 0);
    sensitivity.MakeSlider(DelaySlider, 0, keyboard::MaxDelayCode, 1);
    sensitivity.MakeSlider(RateSlider, 0, keyboard::MaxRateCode, keyboard::MaxRateCode);
    repeatTest_ = new QLineEdit(&sensitivity);
    repeatTest_->setFrame(false);
    repeatTest_->hide();
}

void KeyboardPages::showSensitivityPictures() {
    // Returns early if the page is not built yet; the layout gives three face pictures for the
    // image area.
    TSkin* sensitivity = page(SensitivityPage);
    if (!sensitivity)
        return;
    const auto& pictures = device_.Model().layout(device_.LayoutRow()).sensitivityPictures;
    sensitivity->SetFaces(ImageArea, skinFolder_, QLatin1String(pictures[0]),
                          QLatin1String(pictures[1]), QLatin1String(pictures[2]));
    sensitivity->Refresh();
}

void KeyboardPages::refreshPolling() {
    if (TSkin* sensitivity = page(SensitivityPage))
        sensitivity->SetSliderValue(PollingRate,
                                    keyboard::reportRatePosition(settings().reportRate()));
}

void KeyboardPages::refreshRepeat() {
    TSkin* sensitivity = page(SensitivityPage);
    if (!sensitivity)
        return;
    const keyboard::KeyboardRecord shown = record();
    // Clamping keeps a stored delay from a file or keyboard within DelayButtons and the slider
    // range.
    const int delay = std::clamp(int(shown.repeatDelay()), 0, keyboard::MaxDelayCode);
    sensitivity->SetChecked(DelayButtons[delay], true);
    sensitivity->SetSliderValue(DelaySlider, delay);
    sensitivity->SetSliderValue(RateSlider,
                                std::clamp(int(shown.repeatRate()), 0, keyboard::MaxRateCode));
    // What the desktop session cannot take stays visible but cannot be moved.
    const KeyRepeatSupport support = device_.RepeatSupport();
    sensitivity->SetEnabled(DelayButtons, support.delay);
    sensitivity->SetEnabled(DelaySlider, support.delay);
    sensitivity->SetEnabled(RateSlider, support.rate);
    sensitivity->Refresh();
}

void KeyboardPages::onSensitivityPage(TSkin& sensitivity, TSkinButton& button) {
    const QString& name = button.name();
    const keyboard::KeyboardRecord shown = record();
    if (name == PollingRate) {
        // Snaps the slider to its band's position, so 60 becomes code 4 and shows at 52. An
        // unchanged code marks nothing edited; otherwise the shown record's byte changes and
        // edited previews it on the keyboard.
        const uint8_t code = keyboard::reportRateAt(button.sliderValue());
        sensitivity.SetSliderValue(PollingRate, keyboard::reportRatePosition(code));
        keyboard::SettingsBlock block = shown.settings();
        if (block.reportRate() == code)
            return;
        block.setReportRate(code);
        edited(KeyboardDevice::PreviewSettings);
        return;
    }
    // Starts from the stored values, so moving one control still sends both delay and rate.
    int delay = std::clamp(int(shown.repeatDelay()), 0, keyboard::MaxDelayCode);
    int rate = std::clamp(int(shown.repeatRate()), 0, keyboard::MaxRateCode);
    // A delay button's index in DelayButtons is its delay code.
    if (const qsizetype choice = DelayButtons.indexOf(name); choice >= 0)
        delay = int(choice);
    else if (name == DelaySlider)
        delay = button.sliderValue();
    else if (name == RateSlider)
        rate = button.sliderValue();
    else
        return;
    // Key repeat goes to the session straight away rather than through edited. refreshRepeat then
    // redraws the buttons and both sliders from the shown record.
    device_.SetRepeatNow(delay, rate);
    refreshRepeat();
}

} // namespace kovrant
