#pragma once

#include "DeviceOutcome.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class QWidget;

namespace kovrant {

namespace platform {
class HidDevice;
}
class DeviceHost;
class TSkin;
struct LightSyncRecord;

// One device page of the page table: the language rows of its tab and of its caption.
struct PageTextRows {
    int tabTextRow;
    int captionTextRow;
};

// The abstract device: one object per supported model for the whole run. It attaches to
// its model's HID interface when one is plugged in, and answers with defaults while
// none is. Windows never look at the concrete class; everything goes through here.
class TClassDevice {
public:
    static constexpr int ProfileCount = 5;
    static constexpr int PageCount = 4;
    static constexpr int LinkedProgramUnits = 521;
    static constexpr uint32_t CommandTimeoutMs = 5000;
    static constexpr uint32_t TransferGapMs = 2;
    static constexpr uint8_t MaxPayloadLength = 251;

    // Device kind bits.
    enum Kind : int { Keyboard = 1, Mouse = 2, MouseMat = 4, Monitor = 0x100 };

    TClassDevice(DeviceHost& host, uint16_t vendorId, uint16_t productId);
    TClassDevice(const TClassDevice&) = delete;
    TClassDevice& operator=(const TClassDevice&) = delete;

    // Virtual operations, in slot order.
    virtual void OnDetach() {}
    virtual void OnAttach() {}
    virtual bool HandleInputReport(uint8_t reportId, std::span<const uint8_t> data);
    virtual int GetMacroGroup() { return -1; }
    virtual void SetMacroGroup(int) {}
    virtual uint8_t BootKeyReportId() { return 0; }
    virtual uint8_t BootCommandReportId() { return 0; }
    virtual uint8_t TickReportId() { return 0; }
    virtual bool HasSecondVersion() { return false; }
    virtual void ResetUpdateInfo();
    virtual uint8_t OutputReportId() = 0;
    virtual ~TClassDevice();
    virtual bool MatchHidDevice(platform::HidDevice&) { return false; }
    virtual bool SendTick();
    virtual int MapProfileIndex(int index) { return index; }
    virtual void ShowProfile(int) {}
    virtual int MapPageIndex(int index) { return index; }
    virtual void OnPageShown(int) {}
    // True when the device's page offers its own "reset to defaults" of the device alone; the
    // main window then hides its reset, which also resets light sync, so one is shown.
    virtual bool PageHasOwnReset(int) { return false; }
    virtual bool Activate(bool showWindow);
    virtual void OnMainWindowClose(bool) {}
    virtual void Apply(bool makeActive);
    virtual void ResetToDefaults() {}
    virtual bool IsForeignProfilePath(const QString&) { return true; }
    virtual bool TransferProfileFile(bool, int, const QString&) { return false; }
    // Assignment record of a button in a profile (-1 = shown profile); empty when none.
    virtual std::span<uint8_t> GetButtonRecord(int, int) { return {}; }
    // The 1042-byte launch path of a button of the shown profile; button reported back.
    virtual std::span<uint8_t> GetLaunchPath(int, uint8_t*) { return {}; }
    // The profile's header (name in its first 42 bytes); outPath gets its linked program.
    virtual std::span<uint8_t> GetProfileRecord(int, std::span<uint8_t>* outPath);
    virtual std::span<const PageTextRows> GetPageTable();
    virtual std::span<uint8_t> GetSmartKeyData(int) { return {}; }
    virtual int MatchLinkedProgram(int profile, const QString& path);
    virtual bool BuildPages(const QString& skinFolder, QWidget* owner, int x, int y);
    virtual void SetPageFont(const QString& fontName, uint8_t charset);
    virtual void ApplyLanguage() {}
    virtual void RefreshControls() {}
    virtual void ApplyLightSync(const LightSyncRecord*, bool, uint8_t) {}
    virtual bool InLightSync();
    virtual void ApplyLightingRecord(std::span<const uint8_t>) {}
    virtual bool IsOsSupported() { return OsSupported != 0; }
    virtual bool HasLightSyncPage() { return true; }
    virtual bool HasSmartKey() { return false; }
    virtual bool HasLightEffectKeys() { return false; }
    virtual bool HasMacroGroups() { return false; }
    virtual bool HasDpiShift() { return false; }
    virtual bool HasPresetButton() { return false; }
    virtual bool MacroEditorOption() { return false; }
    virtual bool HasProfiles() { return true; }
    virtual const char* FirmwareFileTitle() { return "Hex file"; }
    virtual bool ParseFirmwareFileName(const QString& fileName, int* outVersion, int* outChecksum);
    virtual void OnFirmwareReattach() {}
    virtual void OnMacroRecording(bool) {}
    virtual bool HasHardwareError() { return FirmwareSupported && HardwareError; }
    // Whether the profiles hold edits made since they were last loaded or applied; the
    // shell asks before a reload would drop them.
    virtual bool HasUnappliedChanges() const { return false; }
    virtual void DeleteStoredData() = 0;
    virtual const char* DeviceImagePath() = 0;
    virtual int CategoryTextIndex() = 0;
    virtual void GetModelName(QString& out) = 0;
    virtual int DeviceKind() = 0;
    virtual uint16_t MinFirmwareVersion() = 0;
    virtual uint16_t MaxFirmwareVersion() = 0;
    virtual const char* ProfileFileExtension() = 0;
    virtual const char* ProfileFileTitle() = 0;
    virtual void LoadProfiles() = 0;
    virtual void SaveProfiles() = 0;
    virtual bool SupportsOnlineUpdate() = 0;
    virtual int FirmwareUpdateMethod() = 0;
    virtual const char* FirmwareFileMask() = 0;
    virtual const char* FirmwareFileFormat() = 0;
    virtual const char* FirmwareFamilyName() = 0;

    // Non-virtual operations.
    bool IsPresent() const;
    bool IsVirtual() const;
    void SetVirtual(bool on);
    bool IsListed(bool requireData) const;
    // -1 detached now, 1 attached (or a virtual object refreshed), 0 nothing changed.
    int CheckConnection();
    // Whether the check-out would take this interface (in normal or bootloader mode),
    // without checking it out or changing the object.
    bool Accepts(platform::HidDevice& hid);
    bool RouteInputReport(const platform::HidDevice* hid, uint8_t reportId,
                          std::span<const uint8_t> data);
    bool SendCommand(uint8_t command, uint16_t parameter, const uint8_t* payload,
                     uint8_t payloadLength);
    bool GetFeatureReport(uint8_t reportId, uint8_t* out, uint16_t length);
    bool SetFeatureReport(uint8_t reportId, const uint8_t* data, uint16_t length);
    bool WaitReady();
    void StampTransfer();
    // Why the last transfer operation that answered false did, and in words for the user.
    DeviceOutcome LastTransferOutcome() const { return transferOutcome_; }
    const QString& LastTransferProblem() const { return transferProblem_; }
    // Starts an operation on the device (an attach, an apply, a reset): its outcome is
    // Done until a failure sets its cause.
    void BeginOperation();
    // How the operation begun last ended: Done, or the cause of its first failure, with
    // the failure in words for the user ("writing the RV31 stopped: command 2 was not
    // answered"). A device that stops acknowledging fails it without any transfer failing.
    DeviceOutcome LastOutcome() const { return outcome_; }
    const QString& LastProblem() const { return problem_; }
    // Whether a write into the device's memory stopped partway in that operation: the
    // device may hold part of it.
    bool LastWriteComplete() const { return writeComplete_; }
    int SelectProfile(int index);
    void ShowPage(int index);
    void FreePages();
    // Takes the device's pages off the screen (another device is shown), so they hold no
    // pictures while they wait.
    void HidePages();
    void ClearPagePointerState();
    void ClearLinkedPrograms();
    int PageTabTextIndex(int page);
    int PageCaptionTextIndex(int page);

    // Fields, as every window reads them.
    uint8_t Busy = 0;
    uint8_t FirmwareSupported = 1;
    int32_t LastReplyCode = -1;
    QString ProductName;
    uint32_t LastTransferTick = 0;
    uint8_t Virtual = 0;
    int32_t AttachCount = 0;
    int32_t TransferAttachCount = 0;
    uint8_t OsSupported = 1;
    uint8_t HardwareError = 0;
    int32_t VendorId;
    int32_t ProductId;
    platform::HidDevice* Hid = nullptr;
    uint8_t AttachHandled = 0;
    uint8_t DataLoaded = 0;
    int32_t FirmwareVersion = -1;
    int32_t SecondFirmwareVersion = -1;
    int32_t ActiveProfile = 0;
    int32_t AppliedProfile = 0;
    int32_t ShownProfile = 0;
    std::array<std::array<char16_t, LinkedProgramUnits>, ProfileCount> LinkedProgram{};
    std::array<std::unique_ptr<TSkin>, PageCount> Pages;
    int32_t CurrentPage = 0;
    int32_t RequestedPage = -1;
    QString UpdateFileName;
    QStringList UpdateFileLines;
    int32_t UpdateFileVersion = -1;
    uint8_t UpdateAvailable = 0;
    uint8_t UpdateDeselected = 1;
    const uint8_t* UpdateImage = nullptr;
    uint32_t UpdateImageSize = 0;
    uint8_t DownloadPending = 0;

protected:
    DeviceHost& host() const { return host_; }
    // The operation failed: the first failure's cause stays its outcome. Answers false.
    bool OperationFailed(DeviceOutcome outcome, const QString& problem, bool whileWriting);
    // The interface is checked out, plugged in, and normal I/O to this object is allowed.
    bool CanTransfer() const;

private:
    bool MatchForCheckOut(platform::HidDevice& hid);
    bool IsBootloaderOfThisModel(platform::HidDevice& hid);
    void Detach();
    void Attach();
    bool TransferStillValid() const;
    bool TransferFailed(DeviceOutcome outcome, const QString& why);
    bool NoTransfer();
    bool NodeFailed();

    DeviceHost& host_;
    DeviceOutcome transferOutcome_ = DeviceOutcome::Done;
    QString transferProblem_;
    DeviceOutcome outcome_ = DeviceOutcome::Done;
    QString problem_;
    bool writeComplete_ = true;
};

} // namespace kovrant
