#pragma once

#include "KeyboardDevice.h"

#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QLineEdit;
class QMenu;
class QTimer;
class QWidget;

namespace kovrant {

class DevicePageHost;
class TCenterEdit;
class TFullColourPanel;
class TFullColourTrackBar;
class TSkin;
class TSkinButton;

// A keyboard's configuration pages: keys (with the layout's button skin), sensitivity
// (polling rate, key repeat) and lighting (modes, colours, the layout's lighting skin with
// per-key painting and the LED mirror). They edit the displayed profile in memory and
// preview it; Apply (in the protocol) saves and writes it.
class KeyboardPages : public keyboard::KeyboardPageView {
public:
    enum Page { ButtonPage, SensitivityPage, LightingPage };

    // pageHost may be null (no main window): texts are empty and nothing opens.
    KeyboardPages(KeyboardDevice& device, DevicePageHost* pageHost);
    ~KeyboardPages() override;
    KeyboardPages(const KeyboardPages&) = delete;
    KeyboardPages& operator=(const KeyboardPages&) = delete;

    // Loads the profiles and builds the three pages into the device's page slots at
    // (x, y) of owner; false, with nothing built, on any failure.
    bool Build(const QString& skinFolder, QWidget* owner, int x, int y);
    void SetPageHost(DevicePageHost* pageHost) { host_ = pageHost; }
    void SetPageFont(const QString& fontName, uint8_t charset);
    void ApplyLanguage();
    void OnPageShown(int page);

    void RefreshAll() override;
    void RefreshSettings() override;
    void ShowLayout() override;
    void ShowLedColours(const keyboard::LedColours& colours) override;
    void ReleaseKeys() override;
    bool LightingPageOnScreen() const override;

    // The layout skins on the button and lighting pages (built when first shown).
    TSkin* ButtonKeys() const { return layoutSkin(ButtonPage); }
    TSkin* LightingKeys() const { return layoutSkin(LightingPage); }
    QMenu* ModeMenu() const { return modeMenu_.get(); }
    QLineEdit* PlayTimeBox() const;
    TCenterEdit* ColourEdit(int channel) const;

private:
    keyboard::KeyboardRecord record() { return device_.ShownRecord(); }
    keyboard::SettingsBlock settings() { return record().settings(); }
    QString text(int row) const;
    TSkin* page(Page which) const;
    TSkin* layoutSkin(Page which) const;
    // The layout skin of a page for the keyboard's layout row, built on first use.
    TSkin* showLayoutSkin(Page which);
    void edited(KeyboardDevice::PreviewKind kind, bool deferred = false);

    // Button page (KeyboardButtonPage.cpp).
    void buildButtonPage();
    void onButtonPage(TSkin& page, TSkinButton& button);
    void onKey(TSkin& keys, TSkinButton& key);
    void refreshOptions();
    void refreshKeyCaptions();
    void enableKeys();
    void openGameMode();
    void confirmReset();

    // Sensitivity page (KeyboardSensitivityPage.cpp).
    void buildSensitivityPage();
    void onSensitivityPage(TSkin& page, TSkinButton& button);
    void refreshPolling();
    void refreshRepeat();
    void showSensitivityPictures();

    // Lighting page (KeyboardLightingPage.cpp).
    void buildLightingPage();
    void showLightingPictures();
    void createColourGroup();
    void onLightingPage(TSkin& page, TSkinButton& button);
    void onPaint(TSkin& keys, TSkinButton* key);
    void refreshLighting();
    void chooseMode(int mode);
    void editModeColour();
    void chooseSlot(int slot, bool ctrl);
    void setSlotColour(uint32_t colour);
    void paintSelected(uint32_t colour);
    void paintKey(const QString& element, uint32_t colour);
    void storePlayTime(int value);
    void switchLightingOn();
    void showDirectionArt(TSkin& lighting, keyboard::Direction direction);
    void placeLightingControls();

    KeyboardDevice& device_;
    DevicePageHost* host_;
    QString skinFolder_;
    std::array<QPoint, 3> keyboardAt_{};
    // Per page, the layout skin of each layout row; built when the row is first shown.
    std::array<std::vector<std::unique_ptr<TSkin>>, 3> layoutSkins_;
    std::array<int, 3> shownRow_{-1, -1, -1};
    std::unique_ptr<QMenu> modeMenu_;
    QPointer<QLineEdit> repeatTest_;
    QPointer<QLineEdit> playTimeEdit_;
    QPointer<TFullColourPanel> colourPanel_;
    QPointer<TFullColourTrackBar> colourBar_;
    std::array<QPointer<TCenterEdit>, 3> colourEdits_{};
    bool refreshing_ = false;
    // The direction art the lighting page shows now; none before the first refresh.
    std::optional<keyboard::Direction> directionArt_;
};

} // namespace kovrant
