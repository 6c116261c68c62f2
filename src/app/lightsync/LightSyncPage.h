#pragma once

#include "controls/FullColourPicker.h"
#include "device/LightSyncRecord.h"
#include "skin/TSkin.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace kovrant {

class LanguageManager;
class LightSyncStore;
class TCenterEdit;
class TClassDevice;

// What the light-sync page needs from the shell: the device objects and the tick after
// a commit. The page never looks at the main window.
struct LightSyncDevices {
    // Every device object in table order, listed or not; the page picks the listed ones.
    std::function<std::vector<TClassDevice*>()> all;
    // The device the main window shows (may be null).
    std::function<TClassDevice*()> current;
    // Ticks every device once a commit has reached them (may be empty).
    std::function<void()> sendTicks;
};

// The light-sync page ("skin_main_synchronize.ini"): one lighting for the listed devices
// of the kinds the user ticks. While it is shown every change is previewed on the
// devices; a commit makes it their own and stores it in "lightSyncData.bin"; leaving the
// page gives every device its own lighting back.
class LightSyncPage : public QObject {
    Q_OBJECT
public:
    static constexpr int KindCount = 9;
    static constexpr int ColourDelayMs = 100;
    static constexpr int EffectCount = 3;
    static constexpr int SpeedMin = 1;
    static constexpr int SpeedMax = 3;
    static constexpr int BrightnessMax = 3;
    static const std::array<const char*, KindCount> KindButtons;

    LightSyncPage(LightSyncStore& store, const LanguageManager& language, LightSyncDevices devices,
                  QObject* parent = nullptr);
    ~LightSyncPage() override;

    // Builds the page on owner at (x, y), with the effect menu, the colour controls and
    // the colour timer; the page stays hidden until it is entered. False when the skin is
    // missing.
    bool BuildLightSyncPage(const QString& skinFolder, QWidget* owner, int x, int y);

    // Shows the page in front and starts previewing; the caller then broadcasts.
    void EnterLightSyncPage();
    void OnLightSyncClick(TSkinButton* button);
    void RefreshLightSyncPage(bool apply);
    // kindBit below 0: every kind.
    void BroadcastLightSync(int kindBit, uint8_t flag);
    // Hides the page; a running preview ends and every device gets its own lighting.
    void EndLightSyncPreview();
    void CommitLightSync();
    void ResetLightSyncPage();
    void UpdateKindButtons(int listedKinds, bool broadcast);

    // The kinds of the listed devices.
    int ListedKinds() const;
    bool LightSyncActive() const { return active_; }

    // Captions again after a language change; the caption font for the page.
    void ApplyLanguage();
    void SetPageFont(const QString& family);

    // The rapid-change delay of the colour controls; tests shorten or lengthen it.
    void setColourDelay(int ms) { colourTimer_.setInterval(ms); }
    const QTimer& colourTimer() const { return colourTimer_; }

    TSkin* Page() const { return page_.get(); }
    QMenu* EffectMenu() const { return effectMenu_.get(); }
    TFullColourPanel* Panel() const { return panel_; }
    TFullColourTrackBar* Bar() const { return bar_; }
    // channel 0 red, 1 green, 2 blue.
    TCenterEdit* ChannelEdit(int channel) const { return edits_[size_t(channel)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void refreshColourControls(int typingChannel = -1);
    void setChannel(int channel, int value);
    void colourChangedByUser(uint32_t colour);
    void editChanged(int channel);
    void colourTimerTimeout();
    void applyToListed(bool commit);
    std::vector<TClassDevice*> lightSyncDevices() const;
    void placeControls();
    void setEffect(int index);

    LightSyncStore& store_;
    const LanguageManager& language_;
    LightSyncDevices devices_;
    std::unique_ptr<TSkin> page_;
    std::unique_ptr<QMenu> effectMenu_;
    // Children of the page; they go with it.
    QPointer<TFullColourPanel> panel_;
    QPointer<TFullColourTrackBar> bar_;
    std::array<TCenterEdit*, 3> edits_{};
    QTimer colourTimer_;
    bool active_ = false;
    // Set while the program fills the edits, so their change signals are not the user's.
    bool filling_ = false;
    // The modifiers of the mouse event that clicked: Ctrl stores into a swatch.
    Qt::KeyboardModifiers clickModifiers_;
};

} // namespace kovrant
