/*
 * Declares the main window's DevicePageHost. It holds its own copy of the dialog host, borrows the
 * function menu and system settings by reference, and owns one colour editor that it reuses across
 * calls.
 */
#pragma once

#include "app/dialogs/DialogHost.h"
#include "device/DevicePageHost.h"

#include <memory>

namespace kovrant {

class TFormEdit;
namespace functions {
class AssignmentMenu;
}
namespace platform {
class SystemSettings;
}

// The main window's services for device pages: the active language, the function menu,
// the skinned message box and the colour editor.
class ShellPageHost : public DevicePageHost {
public:
    ShellPageHost(DialogHost host, functions::AssignmentMenu& menu,
                  platform::SystemSettings& settings);
    ~ShellPageHost() override;

    QString text(int row) const override;
    QString ownText(ProgramText id) const override;
    void showAssignmentMenu(TClassDevice& device, TSkin& page, const TSkinButton& element,
                            int button, std::function<void()> changed) override;
    QString buttonCaption(TClassDevice& device, int button) override;
    void openMacroManager(TClassDevice& device) override;
    int showMessageBox(const QString& skinFile, const QString& message, const QString& title,
                       const QString& message1) override;
    bool editColour(TClassDevice& device, uint32_t& colour,
                    std::function<void(uint32_t)> preview) override;
    bool editLighting(TClassDevice& device, LightingRecord& record) override;
    int runOptionDialog(const QString& skinFile, OptionButton onButton, OptionShow onShow) override;
    void refreshProfileCaption() override;
    bool pointerSettingAvailable(PointerSetting setting) const override;

    // The main window's profile caption.
    std::function<void()> onProfileCaption;

private:
    // The bundle of window, language and skin folder used by every dialog this host opens.
    DialogHost host_;
    // Borrowed by reference, so the menu and the settings below must stay alive for as long as
    // this host is used.
    functions::AssignmentMenu& menu_;
    platform::SystemSettings& settings_;
    // Held through unique_ptr so that TFormEdit can stay an incomplete type in this header, which
    // is why the destructor is defined in the source file.
    std::unique_ptr<TFormEdit> colourEditor_;
};

} // namespace kovrant
