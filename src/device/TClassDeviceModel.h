#pragma once

#include "DeviceModelTraits.h"
#include "ProfileStore.h"
#include "TClassDevice.h"

#include <QStringList>

namespace kovrant {

struct UsbIdentity;

// What every supplied device class shares: its constants from a traits table, its
// identity from the supported-device table, the match of its vendor collection, and its
// five profiles in the profile store. A model class adds its protocol and pages.
class TClassDeviceModel : public TClassDevice {
public:
    TClassDeviceModel(DeviceHost& host, const DeviceModelTraits& traits,
                      ProfileStore::DefaultBuilder defaults = {});

    void OnAttach() override;
    // Saves the profiles; a model that speaks to its device writes them there as well.
    void Apply(bool makeActive) override;
    uint8_t BootKeyReportId() override { return traits_.bootKeyReportId; }
    uint8_t BootCommandReportId() override { return traits_.bootCommandReportId; }
    uint8_t TickReportId() override { return traits_.tickReportId; }
    uint8_t OutputReportId() override { return traits_.outputReportId; }
    bool MatchHidDevice(platform::HidDevice& hid) override;
    bool IsForeignProfilePath(const QString& path) override;
    bool TransferProfileFile(bool import, int profile, const QString& path) override;
    std::span<uint8_t> GetProfileRecord(int profile, std::span<uint8_t>* outPath) override;
    std::span<const PageTextRows> GetPageTable() override;
    bool HasSmartKey() override { return traits_.hasSmartKey; }
    bool HasMacroGroups() override { return traits_.hasMacroGroups; }
    bool HasDpiShift() override { return traits_.hasDpiShift; }
    bool HasPresetButton() override { return traits_.hasPresetButton; }
    bool MacroEditorOption() override { return traits_.macroEditorOption; }
    bool HasProfiles() override { return traits_.hasProfiles; }
    const char* FirmwareFileTitle() override { return traits_.firmwareFileTitle; }
    void DeleteStoredData() override { profiles_.deleteStoredData(); }
    const char* DeviceImagePath() override { return traits_.deviceImagePath; }
    int CategoryTextIndex() override { return traits_.categoryTextIndex; }
    void GetModelName(QString& out) override;
    int DeviceKind() override { return traits_.deviceKind; }
    uint16_t MinFirmwareVersion() override { return traits_.minFirmwareVersion; }
    uint16_t MaxFirmwareVersion() override { return traits_.maxFirmwareVersion; }
    const char* ProfileFileExtension() override;
    const char* ProfileFileTitle() override { return traits_.profileFileTitle; }
    void LoadProfiles() override;
    void SaveProfiles() override;
    bool SupportsOnlineUpdate() override { return traits_.supportsOnlineUpdate; }
    int FirmwareUpdateMethod() override { return traits_.firmwareUpdateMethod; }
    const char* FirmwareFileMask() override { return traits_.firmwareFileMask; }
    const char* FirmwareFileFormat() override { return traits_.firmwareFileFormat; }
    const char* FirmwareFamilyName() override { return traits_.firmwareFamilyName; }

    ProfileStore& profiles() { return profiles_; }
    const DeviceModelTraits& traits() const { return traits_; }
    bool HasUnappliedChanges() const override { return profiles_.hasUnsavedChanges(); }
    // What a tool tells about the attached device besides its profiles, one line each
    // ("layout UK (index 1); memory protocol: yes"); most models have nothing to add.
    virtual QStringList DeviceDetails() const { return {}; }

protected:
    // The linked-program table mirrors the path field of every profile record.
    void RefreshLinkedPrograms();
    // The interface belongs to this model's identity (ids, usage page and usage).
    bool MatchesIdentity(const platform::HidDevice& hid) const;
    // Fail the operation with why a read or write of the device's memory stopped, as the
    // user reads it ("reading the RV31 stopped: why"), and answer false.
    bool ReadStopped(DeviceOutcome outcome, const QString& why);
    bool WriteStopped(DeviceOutcome outcome, const QString& why);
    // The same for the last transfer, which answered false.
    bool ReadStopped() { return ReadStopped(LastTransferOutcome(), LastTransferProblem()); }
    bool WriteStopped() { return WriteStopped(LastTransferOutcome(), LastTransferProblem()); }
    // Fails the operation with a file error when the profiles (or the active profile)
    // were not saved; answers saved.
    bool ProfilesSaved(bool saved);

private:
    const DeviceModelTraits& traits_;
    const UsbIdentity& identity_;
    ProfileStore profiles_;
};

} // namespace kovrant
