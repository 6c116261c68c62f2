#pragma once

#include "Rv31ProfileRecord.h"
#include "TClassDevice20XB3.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QMenu;
class QWidget;

namespace kovrant {

class DevicePageHost;
class TCenterEdit;
class TClassDevice;
class TSkin;
class TSkinButton;

// What the RV31 pages ask of the RV31 protocol.
class Rv31PageModel {
public:
    virtual ~Rv31PageModel() = default;
    // The record of the displayed profile.
    virtual rv31::ProfileRecord ShownRecord() = 0;
    // The mouse's own DPI table when it has sent one since connect, else none.
    virtual const rv31::DpiTable* ReceivedDpiTable() = 0;
    // Shows the displayed profile's settings on the mouse without storing them.
    virtual void PreviewShownProfile() = 0;
};

// The RV31's configuration pages: buttons, sensitivity (with its five sub-pages) and
// lighting. They edit the displayed profile's record in memory and preview lighting
// and DPI changes; Apply (in the protocol) saves and writes them.
class TClassDevice20XB3Pages : public Rv31PageView {
public:
    enum PageBits { ButtonPageBit = 1, SensitivityPageBit = 2, LightingPageBit = 4 };
    enum SubPage { DpiSubPage, PollingSubPage, DoubleClickSubPage, PointerSubPage, ScrollSubPage };
    static constexpr int SubPageCount = 5;
    static constexpr int LabelCount = 16;

    // pageHost may be null (no main window): texts are empty and nothing opens.
    TClassDevice20XB3Pages(TClassDevice& device, Rv31PageModel& model, DevicePageHost* pageHost);
    // The pages of the RV31 device object, which is their model too.
    TClassDevice20XB3Pages(TClassDevice20XB3& device, DevicePageHost* pageHost);
    ~TClassDevice20XB3Pages() override;
    TClassDevice20XB3Pages(const TClassDevice20XB3Pages&) = delete;
    TClassDevice20XB3Pages& operator=(const TClassDevice20XB3Pages&) = delete;

    // Loads the profiles and builds the three pages into the device's page slots at
    // (x, y) of owner. Answers the mask of built pages: all three, or 0 on any failure.
    int Build(const QString& skinFolder, QWidget* owner, int x, int y);
    void SetPageFont(const QString& fontName, uint8_t charset);
    void ApplyLanguage();
    // Every control from the displayed profile.
    void RefreshAll() override;
    void RefreshReportRate() override;
    void RefreshLighting() override;
    void RefreshDpi() override;
    void RefreshButtonCaptions();
    // The device shows one of its pages; the sensitivity page brings its sub-page.
    void OnPageShown(int page);
    void ShowSubPage(int subPage);
    void SetPageHost(DevicePageHost* pageHost) { host_ = pageHost; }
    int CurrentSubPage() const { return subPage_; }

    TSkin* SubPage(int index) const;
    TCenterEdit* DpiEdit(int level) const;
    QMenu* EffectMenu() const { return effectMenu_.get(); }

private:
    rv31::ProfileRecord record() { return model_.ShownRecord(); }
    rv31::SettingsBlock settings() { return record().settings(); }
    QString text(int row) const;
    bool pointerAvailable(int setting) const;

    void buildButtonPage(const QString& skinFolder);
    void buildSensitivityPage();
    void buildSubPages(const QString& skinFolder);
    void buildLightingPage();
    void createEditBoxes();
    void applyCaptionLooks();

    void onButtonPage(TSkin& page, TSkinButton* button);
    void onSensitivityPage(TSkinButton* button);
    void onSubPage(int subPage, TSkinButton* button);
    void onLightingPage(TSkin& page, TSkinButton* button);
    void onDpiEdited(int level);
    void onDpiLeft(int level);
    void clickLabel(TSkin& page, const TSkinButton& label, int labelIndex);
    void confirmReset();
    void chooseEffect(uint8_t effect);
    void editLightColour(bool logo);
    void editDpiColour(int level);
    bool editColour(uint32_t& colour, const std::function<void(uint32_t)>& apply);
    void keepRecentColour(uint32_t colour);

    void refreshDpiLevel(int level);
    void refreshPointerControls();
    void enablePointerControl(TSkin& page, const QString& name, int setting);
    void preview() { model_.PreviewShownProfile(); }

    std::unique_ptr<Rv31PageModel> ownModel_;
    TClassDevice& device_;
    Rv31PageModel& model_;
    DevicePageHost* host_;
    // Owned by the sensitivity page, whose child widgets they are.
    std::array<QPointer<TSkin>, SubPageCount> subPages_{};
    std::array<QPointer<TCenterEdit>, rv31::DpiLevelCount> dpiEdits_{};
    std::unique_ptr<QMenu> effectMenu_;
    int subPage_ = DpiSubPage;
    bool refreshingEdits_ = false;
};

} // namespace kovrant
