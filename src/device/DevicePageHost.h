#pragma once

#include "ProgramText.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace kovrant {

class TClassDevice;
class TSkin;
class TSkinButton;
struct LightingRecord;

// What a device page asks of the main window beyond the device itself: texts, the
// function menu and its captions, the skinned message box and colour editor, the macro
// manager, and which pointer settings the desktop session takes. The shell answers for
// the running program; page tests answer with a fake. Device pages run without one
// (headless), showing empty texts and opening nothing.
class DevicePageHost {
public:
    // The desktop pointer settings a profile carries.
    enum class PointerSetting { Acceleration, Speed, DoubleClickTime, WheelLines, PageScroll };

    virtual ~DevicePageHost() = default;

    // Row of the active language table.
    virtual QString text(int row) const = 0;
    // A text of the program's own table in the active language.
    virtual QString ownText(ProgramText id) const = 0;

    // Opens the function menu at the element for a button of the device's shown profile.
    // After a choice that changed the button's assignment record, changed runs.
    virtual void showAssignmentMenu(TClassDevice& device, TSkin& page, const TSkinButton& element,
                                    int button, std::function<void()> changed) = 0;
    // The caption of a button's label (the name of its function).
    virtual QString buttonCaption(TClassDevice& device, int button) = 0;
    // The macro manager, reached from the page rather than from a button.
    virtual void openMacroManager(TClassDevice& device) = 0;

    // The skinned message box; 1 OK, 2 cancel.
    virtual int showMessageBox(const QString& skinFile, const QString& message,
                               const QString& title = {}, const QString& message1 = {}) = 0;
    // The colour editor on one colour (0x00BBGGRR). preview gets every colour the device
    // should show meanwhile, and the starting colour again on cancel. True, with colour
    // changed, when confirmed.
    virtual bool editColour(TClassDevice& device, uint32_t& colour,
                            std::function<void(uint32_t)> preview) = 0;

    // The colour editor on a whole light effect: colour or special effect, and the speed,
    // brightness, direction and play time the record says to show. The device shows each
    // record meanwhile through its ApplyLightingRecord, and the starting one again on
    // cancel. True, with record changed, when confirmed.
    virtual bool editLighting(TClassDevice&, LightingRecord&) { return false; }

    // The bare skinned option dialog of a device ("RV62/skin_pop_option.ini"): onShow fills
    // the page, onButton sees every other button and "BUTTON_OK" just before the dialog
    // closes. Answers 1 OK, 2 cancel (also when there is no window to show it in).
    using OptionButton = std::function<void(TSkin& page, TSkinButton& button)>;
    using OptionShow = std::function<void(TSkin& page)>;
    virtual int runOptionDialog(const QString&, OptionButton, OptionShow) { return 2; }

    // The main window's profile caption follows a change of the shown profile's name.
    virtual void refreshProfileCaption() = 0;

    // Whether the desktop session takes this setting; pages disable what it cannot.
    virtual bool pointerSettingAvailable(PointerSetting) const { return true; }
};

} // namespace kovrant
