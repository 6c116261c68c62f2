#pragma once

#include "Rv31ProfileRecord.h"
#include "device/LivePreview.h"
#include "device/PagedMemoryCache.h"
#include "device/ReadyPolledWriter.h"
#include "device/SettingsBackup.h"
#include "device/TClassDeviceModel.h"

#include <array>
#include <memory>

namespace kovrant {

class TClassDevice20XB3Pages;

// The RV31's constants: identity, report ids, texts and firmware file names.
extern const DeviceModelTraits Rv31Traits;

// What the RV31 page refreshes when the data under it changes outside the page: a read
// of the mouse, a status report, a profile switch, an import.
class Rv31PageView {
public:
    virtual ~Rv31PageView() = default;
    virtual void RefreshAll() = 0;
    virtual void RefreshReportRate() = 0;
    virtual void RefreshLighting() = 0;
    virtual void RefreshDpi() = 0;
};

// The RV31 gaming mouse: five profiles on disk mirrored into the mouse's memory over
// feature reports, with live previews of the shown profile and the status reports the
// mouse sends when its own buttons change DPI, report rate or profile.
class TClassDevice20XB3 : public TClassDeviceModel {
public:
    static constexpr uint8_t CommandStatus = 1;
    static constexpr uint8_t CommandBeginWrite = 2;
    static constexpr uint8_t CommandEndWrite = 7;
    static constexpr uint8_t PreviewReport = 0x20;
    static constexpr uint8_t ReadyReport = 0x40;
    static constexpr uint8_t PageAddressReport = 0x41;
    static constexpr uint8_t PageReport = 0x42;
    static constexpr uint8_t BlocksReport = 0x43;
    static constexpr uint8_t StatusReportId = 4;
    static constexpr size_t StatusReportBytes = 63;
    static constexpr size_t BlockCacheBytes = 2 + ProfileCount * rv31::SettingsBlock::Size;
    static constexpr size_t PageReportBytes = 2 + rv31::ButtonPage::Size;
    static constexpr int BlockReadyPolls = 5000;
    static constexpr int PageReadyPolls = 100;
    static constexpr PreviewMarkers Markers{{0x32, 0x32}, {0x00, 0x00}};

    explicit TClassDevice20XB3(DeviceHost& host);
    ~TClassDevice20XB3() override;

    // The one RV31 object of the run, or nullptr.
    static TClassDevice20XB3* Instance();

    void OnDetach() override;
    void OnAttach() override;
    bool HandleInputReport(uint8_t reportId, std::span<const uint8_t> data) override;
    void ShowProfile(int profile) override;
    bool Activate(bool showWindow) override;
    void OnMainWindowClose(bool exiting) override;
    void Apply(bool makeActive) override;
    void ResetToDefaults() override;
    bool TransferProfileFile(bool import, int profile, const QString& path) override;
    std::span<uint8_t> GetButtonRecord(int button, int profile) override;
    std::span<uint8_t> GetLaunchPath(int slot, uint8_t* outButton) override;
    std::span<uint8_t> GetSmartKeyData(int button) override;
    void ApplyLightSync(const LightSyncRecord* record, bool commit, uint8_t) override;
    void LoadProfiles() override;
    void SaveProfiles() override;
    // The pages (TClassDevice20XB3Pages.cpp).
    bool BuildPages(const QString& skinFolder, QWidget* owner, int x, int y) override;
    void SetPageFont(const QString& fontName, uint8_t charset) override;
    void ApplyLanguage() override;
    void RefreshControls() override;
    void OnPageShown(int page) override;
    bool PageHasOwnReset(int page) override { return page == 0; }
    TClassDevice20XB3Pages* PageObject() const { return pages_.get(); }

    // Reads all five profiles from the mouse (at connect) and writes back what the
    // mouse holds wrongly. False when the read stopped early.
    bool ReadMouse();
    // Recomputes and saves every profile, applies the shown profile's pointer settings
    // and writes into the mouse what differs from the caches. False when the mouse was
    // not (completely) written.
    bool WriteMouse(bool activate);
    // Sends the shown profile's settings block as a preview (or commit) of feature 0x20.
    bool SendPreview(bool commit, bool quiet);

    rv31::ProfileRecord Record(int profile);
    rv31::ProfileRecord ShownRecord() { return Record(ShownProfile); }
    // The mouse's own DPI table once it has sent one since connect, else none.
    const rv31::DpiTable* ReceivedDpiTable() const;
    const rv31::DpiTable& DpiTableInUse() const;
    void PreviewShownProfile() { SendPreview(false, false); }

    // The rules of a DPI level on any record, with the mouse's own DPI table when it sent
    // one; the sensitivity page keeps no rules of its own.
    // The DPI value the level's trackbar shows: its code's value.
    static int LevelDpi(const rv31::ProfileRecord& record, int level,
                        const rv31::DpiTable* received);
    // A trackbar moved: the level's code from the value.
    static void SetLevelDpi(rv31::ProfileRecord record, int level, int dpi,
                            const rv31::DpiTable* received);
    // Text typed into a level's edit box becomes its exact value, kept to the mouse's range
    // rv31::MinDpi..MaxDpi (not a number: the minimum); answers whether the level's code
    // changed with it.
    static bool StoreTypedDpi(rv31::ProfileRecord record, int level, const QString& text,
                              const rv31::DpiTable* received);
    // The exact value the edit box shows once the level is refreshed: a value outside
    // the range or one that maps to another code gives way to the code's own value.
    // Showing a profile never changes it: the record keeps what the user typed.
    static int RefreshedExactDpi(const rv31::ProfileRecord& record, int level,
                                 const rv31::DpiTable* received);
    // The report rate the page shows for a stored code: one it does not know shows as
    // 1000 Hz, and stays stored as it is.
    static uint8_t ShownReportRate(uint8_t code);

    void SetPageView(Rv31PageView* view) { view_ = view; }

    std::span<const uint8_t, BlockCacheBytes> BlockCache() const { return blockCache_; }
    PagedMemoryCache& PageCache() { return pageCache_; }
    ReadyPolledWriter& Writer() { return writer_; }

private:
    std::span<uint8_t> blockEntry(int profile);
    void loadProfiles(int profile);
    void adoptActiveProfile(int profile);
    void applyPointerSettings(int profile);
    bool readProfilePages(int profile);
    bool takeDevicePages(int profile);
    // Fails the write with why the writer's last write failed: what it sent, never
    // acknowledged, or why it did not send it.
    bool writerStopped(const QString& what);
    void refreshAll();

    rv31::DpiTable receivedTable_{};
    bool tableReceived_ = false;
    bool profilesLoaded_ = false;
    // The settings blocks in the mouse are known to differ from the cache (a bad pair,
    // a bad checksum, a write that did not go through): the next write sends them.
    bool blocksStale_ = false;
    std::array<uint8_t, BlockCacheBytes> blockCache_{};
    PagedMemoryCache pageCache_;
    ReadyPolledWriter writer_;
    SettingsBackup lightSyncBackup_;
    Rv31PageView* view_ = nullptr;
    // Shared only so that this header need not know the page class.
    std::shared_ptr<TClassDevice20XB3Pages> pages_;
};

} // namespace kovrant
