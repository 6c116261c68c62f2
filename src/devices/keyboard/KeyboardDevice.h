#pragma once

#include "KeyboardLayoutInfo.h"
#include "KeyboardMemory.h"
#include "KeyboardModel.h"
#include "KeyboardRecord.h"
#include "device/DeviceKeyboardSettings.h"
#include "device/PagedMemoryCache.h"
#include "device/ReadyPolledWriter.h"
#include "device/SettingsBackup.h"
#include "device/TClassDeviceModel.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace kovrant {

class KeyboardPages;

namespace keyboard {

// The colours one LED mirror pass found for the page: per key element its colour, or
// none when the key has no lamp; the four indicators in the order of IndicatorElements.
struct LedColours {
    std::vector<std::optional<uint32_t>> keys;
    std::array<uint32_t, 4> indicators{};
    uint8_t keyOpacity = 100;
    uint8_t indicatorOpacity = 100;
};

// What the pages refresh when the data under them changes outside them.
class KeyboardPageView {
public:
    virtual ~KeyboardPageView() = default;
    // Every control and caption from the displayed profile.
    virtual void RefreshAll() = 0;
    // The option, polling and lighting controls (a status report changed the block).
    virtual void RefreshSettings() = 0;
    // The layout's skins and pictures, the assignable keys (after attach or detach).
    virtual void ShowLayout() = 0;
    virtual void ShowLedColours(const LedColours& colours) = 0;
    // Lets go of every pressed key element.
    virtual void ReleaseKeys() = 0;
    // Whether this keyboard's lighting page is what the user looks at now.
    virtual bool LightingPageOnScreen() const = 0;
};

} // namespace keyboard

// A keyboard of the family: five profiles on disk mirrored into its addressed memory,
// its physical layout read at attach, a colour for every key, twelve lighting modes
// previewed live, and its LED colours mirrored onto the lighting page. One object per
// model; everything it knows about its keyboard is its own, so keyboards attached
// together share nothing. A model is a table (KeyboardModel), not a subclass with code.
class KeyboardDevice : public TClassDeviceModel {
public:
    static constexpr uint8_t CommandStatus = 1;
    static constexpr uint8_t CommandBeginWrite = 2;
    static constexpr uint8_t CommandEndWrite = 7;
    static constexpr uint8_t CommandBeginPreview = 33;
    static constexpr uint8_t CommandEndPreview = 34;
    static constexpr uint8_t CommandDropPreview = 35;
    static constexpr uint8_t CommandAfterReset = 113;
    static constexpr uint8_t LayoutReport = 0x10;
    static constexpr uint8_t KeyCodeReport = 0x11;
    static constexpr uint8_t KeyMatrixReport = 0x12;
    static constexpr uint8_t LedFrameReport = 0x13;
    static constexpr uint8_t SettingsReport = 0x14;
    static constexpr uint8_t IndicatorReport = 0x18;
    static constexpr uint8_t RecordingReport = 0x19;
    static constexpr uint8_t KeySlotReport = 0x1A;
    static constexpr uint8_t ColourPreviewReport = 0x20;
    static constexpr uint8_t InputReportId = 9;
    static constexpr size_t InputReportBytes = 63;
    static constexpr uint8_t StatusCode = 1;
    static constexpr uint8_t SettingsChangedCode = 0x72;
    static constexpr int PreviewPolls = 100;
    static constexpr int DeferredPreviewMs = 100;
    static constexpr int DeferredReadMs = 200;
    static constexpr int MirrorMs = 100;
    static constexpr int LightingPage = 2;

    // What a preview sends: bit 0 the settings block, bit 1 the key colours.
    enum PreviewKind { PreviewSettings = 0, PreviewColours = 1 };

    KeyboardDevice(DeviceHost& host, const keyboard::KeyboardModel& model,
                   const DeviceModelTraits& traits);
    ~KeyboardDevice() override;

    // ---- Operations of the device interface ----
    void OnDetach() override;
    void OnAttach() override;
    bool HandleInputReport(uint8_t reportId, std::span<const uint8_t> data) override;
    void ShowProfile(int profile) override;
    int MapPageIndex(int index) override;
    bool Activate(bool showWindow) override;
    void OnMainWindowClose(bool exiting) override;
    void Apply(bool makeActive) override;
    void ResetToDefaults() override;
    void OnPageShown(int page) override;
    bool TransferProfileFile(bool import, int profile, const QString& path) override;
    std::span<uint8_t> GetButtonRecord(int slot, int profile) override;
    std::span<uint8_t> GetLaunchPath(int slot, uint8_t* outButton) override;
    // The pages (KeyboardPages.cpp).
    bool BuildPages(const QString& skinFolder, QWidget* owner, int x, int y) override;
    void SetPageFont(const QString& fontName, uint8_t charset) override;
    void ApplyLanguage() override;
    void RefreshControls() override;
    void ApplyLightSync(const LightSyncRecord* record, bool commit, uint8_t deferred) override;
    void ApplyLightingRecord(std::span<const uint8_t> record) override;
    void OnMacroRecording(bool on) override;
    void LoadProfiles() override;
    const char* DeviceImagePath() override;
    bool PageHasOwnReset(int page) override { return page == 0; }

    // ---- The protocol ----
    // Reads one profile (all five for a negative index) from the keyboard and writes back
    // what it holds wrongly. False when the read stopped early or could not start.
    bool ReadKeyboard(int profile);
    // Saves every profile, puts the shown profile's key repeat into the session and
    // writes into the keyboard what differs from the caches; activate makes the shown
    // profile the active one first. False when the keyboard was not (completely) written.
    bool WriteKeyboard(bool activate);
    // An edit asks the keyboard to show part of the displayed profile (PreviewKind), now
    // or through the deferred-preview timer.
    void Preview(PreviewKind kind, bool deferred = false);
    // Drops the live preview once one was sent; quiet: no read-back of the shown profile.
    void WithdrawPreview(bool quiet);
    // One LED mirror pass onto the page; the colours found, or none without a layout.
    std::optional<keyboard::LedColours> MirrorLeds();

    // ---- What the pages and tools read ----
    const keyboard::KeyboardModel& Model() const { return model_; }
    keyboard::KeyboardRecord Record(int profile);
    keyboard::KeyboardRecord ShownRecord() { return Record(ShownProfile); }
    const std::optional<keyboard::KeyboardLayoutInfo>& Layout() const { return layout_; }
    // The row of the model's layout table whose skins and pictures are shown.
    int LayoutRow() const;
    bool ProtocolSupported() const { return layout_ && layout_->memoryProtocol; }
    uint8_t LockPaintBits() const { return lockPaintBits_; }
    void SetLockPaintBits(uint8_t bits) { lockPaintBits_ = bits; }
    // Whether the page draws a painted lock key of this matrix code with its colour now:
    // its paint bit is set or the host's state is on. True for any other code.
    bool LockKeyShown(uint8_t code);
    // Sets the displayed profile's repeat delay or rate in the session at once, not to
    // stay: leaving without Apply puts back the values remembered at load or apply.
    void SetRepeatNow(int delay, int rate);
    // Puts the displayed profile's repeat into the session the same way (a refresh): a
    // delay above 3 is stored as 3, a rate out of range goes in clamped and stays stored.
    void ApplyShownRepeat();
    KeyRepeatSupport RepeatSupport();
    // The layout shown and the index the keyboard reported, and whether it gives access
    // to its memory.
    QStringList DeviceDetails() const override;

    void SetPageView(keyboard::KeyboardPageView* view) { view_ = view; }
    KeyboardPages* PageObject() const { return pages_.get(); }

    // For tests.
    bool PreviewWasSent() const { return previewSent_; }
    uint8_t PendingPreview() const { return pendingPreview_; }

private:
    static constexpr uint32_t ProfileSpan = 0x10000;
    static constexpr uint32_t ColoursAt = 0x11000;
    static constexpr uint32_t KeyPagesAt = 0x12000;
    uint32_t settingsAddress(int p) const { return ProfileSpan * uint32_t(p + 1); }
    uint32_t coloursAddress(int p) const { return ProfileSpan * uint32_t(p) + ColoursAt; }
    uint32_t keyPagesAddress(int p) const { return ProfileSpan * uint32_t(p) + KeyPagesAt; }

    // What the keyboard is believed to hold of a profile's blocks.
    std::span<uint8_t> settingsCache(int profile);
    std::span<uint8_t> colourCache(int profile);
    void loadProfiles(int profile);
    void rememberRepeat(int profile);
    void applyRepeat(int profile);
    bool readLayout();
    bool readProfile(int p, bool& writeBack);
    bool writeProfile(int p);
    bool writeActiveWord();
    bool memoryStopped(bool reading);
    void adoptActiveProfile(int profile);
    void handleStatus(uint8_t profile);
    void readLater();
    // Command 1; a read of the memory follows only an answered one.
    bool askStatus();
    bool exchangeRunning() const;
    bool endCommand(uint8_t command, const uint8_t* data = nullptr, uint8_t length = 0);
    bool mirrorTickAllowed() const;
    void mirrorTick();
    int mirrorInterval();
    std::vector<uint8_t> readLedFrame(bool& ok);
    void refreshAll();

    const keyboard::KeyboardModel& model_;
    uint16_t blockSeed_;
    ReadyPolledWriter writer_;
    keyboard::KeyboardMemory memory_;
    std::optional<keyboard::KeyboardLayoutInfo> layout_;
    std::vector<uint8_t> settingsCache_;
    std::vector<uint8_t> colourCache_;
    PagedMemoryCache pageCache_;
    // A block read with a wrong checksum: the next write sends it whatever it holds.
    std::array<bool, ProfileCount> settingsStale_{};
    std::array<bool, ProfileCount> coloursStale_{};
    bool profilesLoaded_ = false;
    bool statusAnswered_ = false;
    uint8_t pendingPreview_ = 0;
    bool previewSent_ = false;
    bool previewRunning_ = false;
    bool suppressPreview_ = false;
    uint8_t lockPaintBits_ = 0;
    KeyRepeat repeatToRestore_;
    SettingsBackup lightSyncBackup_;
    int lightSyncProfile_ = 0; // whose block the backup holds
    std::unique_ptr<QTimer> deferredPreview_;
    std::unique_ptr<QTimer> deferredRead_;
    std::unique_ptr<QTimer> mirror_;
    keyboard::KeyboardPageView* view_ = nullptr;
    // Shared only so that this header need not know the page class.
    std::shared_ptr<KeyboardPages> pages_;
};

} // namespace kovrant
