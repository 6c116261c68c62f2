#include "TClassDevice20XB3.h"

#include "device/BusyScope.h"
#include "device/DeviceHost.h"
#include "device/DevicePageHost.h"
#include "device/DevicePointerSettings.h"
#include "device/LightSyncRecord.h"
#include "devices/FunctionPage.h"

#include <algorithm>
#include <cstring>

namespace kovrant {

using rv31::ButtonPage;
using rv31::ProfileRecord;
using rv31::SettingsBlock;

namespace {

TClassDevice20XB3* TheInstance = nullptr;

bool validProfile(int profile) {
    return profile >= 0 && profile < TClassDevice::ProfileCount;
}

bool isReportRate(uint8_t code) {
    return code == rv31::Rate1000Hz || code == rv31::Rate500Hz || code == rv31::Rate250Hz ||
           code == rv31::Rate125Hz;
}

} // namespace

const DeviceModelTraits Rv31Traits{
    .identity = "RV31",
    .profileFormat = "RV31",
    .bootKeyReportId = 6,
    .bootCommandReportId = 5,
    .tickReportId = 63,
    .outputReportId = 4,
    .categoryTextIndex = 127,
    .deviceKind = TClassDevice::Mouse,
    .minFirmwareVersion = 0x0200,
    .maxFirmwareVersion = 0x0299,
    .supportsOnlineUpdate = true,
    .firmwareUpdateMethod = 4,
    .pageTable = {},
    .basePages = true,
    .hasSmartKey = true,
    .hasDpiShift = true,
    .hasMacroGroups = false,
    .hasPresetButton = false,
    .macroEditorOption = false,
    .hasProfiles = true,
    .modelName = u"RV31",
    .deviceImagePath = "RV31\\Device_Image.bmp",
    .profileFileTitle = "RV31 Profile",
    .firmwareFileTitle = "RV31 F/W file",
    .firmwareFileMask = "Velqo-20XB3-LT3317C-??????-*.??-????-????",
    .firmwareFileFormat = "Velqo-20XB3-LT3317C-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex",
    .firmwareFamilyName = "Velqo-20XB3-LT3317C",
};

TClassDevice20XB3::TClassDevice20XB3(DeviceHost& host)
    : TClassDeviceModel(host, Rv31Traits, &ProfileRecord::fillDefaults)
    , pageCache_(ProfileCount, rv31::ButtonCount, ButtonPage::Size)
    , writer_(*this, host, ReadyReport) {
    TheInstance = this;
}

TClassDevice20XB3::~TClassDevice20XB3() {
    if (TheInstance == this)
        TheInstance = nullptr;
}

TClassDevice20XB3* TClassDevice20XB3::Instance() {
    return TheInstance;
}

ProfileRecord TClassDevice20XB3::Record(int profile) {
    return ProfileRecord(profiles().record(profile));
}

std::span<uint8_t> TClassDevice20XB3::blockEntry(int profile) {
    return std::span(blockCache_)
        .subspan(2 + size_t(profile) * SettingsBlock::Size, SettingsBlock::Size);
}

const rv31::DpiTable* TClassDevice20XB3::ReceivedDpiTable() const {
    return tableReceived_ ? &receivedTable_ : nullptr;
}

const rv31::DpiTable& TClassDevice20XB3::DpiTableInUse() const {
    return tableReceived_ ? receivedTable_ : rv31::BuiltInDpiTable;
}

void TClassDevice20XB3::refreshAll() {
    if (view_)
        view_->RefreshAll();
}

// ---- Profiles on disk ----

void TClassDevice20XB3::loadProfiles(int profile) {
    profiles().load(profile);
    profilesLoaded_ = true;
    for (int p = 0; p < ProfileCount; ++p) {
        if (profile >= 0 && p != profile)
            continue;
        const ProfileRecord record = Record(p);
        std::memcpy(blockEntry(p).data(), record.settings().bytes().data(), SettingsBlock::Size);
        pageCache_.store(p, record.deviceImage());
    }
    RefreshLinkedPrograms();
}

void TClassDevice20XB3::LoadProfiles() {
    loadProfiles(-1);
}

void TClassDevice20XB3::SaveProfiles() {
    TClassDeviceModel::SaveProfiles();
}

bool TClassDevice20XB3::TransferProfileFile(bool import, int profile, const QString& path) {
    if (!profilesLoaded_)
        loadProfiles(-1);
    if (profile >= ProfileCount)
        return false;
    const bool done = TClassDeviceModel::TransferProfileFile(import, profile, path);
    if (done && import)
        refreshAll();
    return done;
}

void TClassDevice20XB3::adoptActiveProfile(int profile) {
    if (!validProfile(profile) || profile == ActiveProfile)
        return;
    ActiveProfile = profile;
    ProfilesSaved(profiles().saveActiveProfile(profile));
    if (host().isMainWindowVisible() && ShownProfile != profile) {
        ShownProfile = profile;
        if (DevicePageHost* pages = host().pageHost())
            pages->refreshProfileCaption();
        refreshAll();
    }
}

void TClassDevice20XB3::applyPointerSettings(int profile) {
    if (!IsPresent() || !FirmwareSupported)
        return;
    const ProfileRecord record = Record(profile);
    DevicePointerSettings settings;
    settings.precision = record.enhancePrecision() ? 1 : 0;
    settings.speed = record.pointerSpeed();
    settings.doubleClickMs = record.doubleClickMs();
    settings.wheelLines = record.wheelLines();
    settings.wheelOnePage = record.pageScroll() ? 1 : 0;
    host().applyPointerSettings(settings);
}

// ---- Reading the mouse ----

bool TClassDevice20XB3::readProfilePages(int profile) {
    const uint8_t address[2] = {uint8_t(profile), 0};
    if (!SetFeatureReport(PageAddressReport, address, sizeof address))
        return false;
    std::array<uint8_t, PageReportBytes> answer{};
    for (int j = 0; j < rv31::ButtonCount; ++j) {
        if (!GetFeatureReport(PageReport, answer.data(), uint16_t(answer.size())))
            return false;
        std::memcpy(pageCache_.page(profile, j).data(), answer.data(), ButtonPage::Size);
    }
    return true;
}

// The pages just read become the profile's; answers whether the mouse needs them back.
bool TClassDevice20XB3::takeDevicePages(int profile) {
    bool writeBack = false;
    const ProfileRecord record = Record(profile);
    for (int j = 0; j < rv31::ButtonCount; ++j) {
        const FunctionPage read(pageCache_.page(profile, j), rv31::ChecksumSeed);
        if (!read.checksumValid()) {
            writeBack = true;
            continue;
        }
        const FunctionPage stored(record.devicePage(j).bytes(), rv31::ChecksumSeed);
        writeBack =
            AdoptDevicePage(read, stored, record.assignment(j), host().macroStore()) || writeBack;
    }
    return writeBack;
}

bool TClassDevice20XB3::ReadMouse() {
    if (!profilesLoaded_)
        loadProfiles(-1);
    if (!FirmwareSupported)
        return ReadStopped(DeviceOutcome::FirmwareUnsupported,
                           outcomeText(DeviceOutcome::FirmwareUnsupported));
    if (!SendCommand(CommandStatus, 0, nullptr, 0) ||
        !GetFeatureReport(BlocksReport, blockCache_.data(), uint16_t(blockCache_.size())))
        return ReadStopped();
    bool writeBack = false;
    if (blockCache_[0] >= ProfileCount || blockCache_[1] != (blockCache_[0] ^ 0xFF)) {
        blockCache_[0] = uint8_t(ActiveProfile);
        blockCache_[1] = uint8_t(ActiveProfile ^ 0xFF);
        blocksStale_ = true;
        writeBack = true;
    }
    adoptActiveProfile(blockCache_[0]);

    for (int p = 0; p < ProfileCount; ++p) {
        if (!readProfilePages(p)) {
            RefreshLinkedPrograms();
            return ReadStopped();
        }
        const ProfileRecord record = Record(p);
        const SettingsBlock entry(blockEntry(p));
        if (entry.checksumValid()) {
            std::memcpy(record.settings().bytes().data(), entry.bytes().data(),
                        SettingsBlock::Size);
        } else {
            blocksStale_ = true;
            writeBack = true;
        }
        writeBack = takeDevicePages(p) || writeBack;
        ProfilesSaved(profiles().save(p));
    }
    RefreshLinkedPrograms();
    if (writeBack)
        WriteMouse(false);
    return true;
}

bool TClassDevice20XB3::writerStopped(const QString& what) {
    if (writer_.lastOutcome() != DeviceOutcome::NeverReady)
        return WriteStopped(writer_.lastOutcome(), writer_.lastProblem());
    return WriteStopped(DeviceOutcome::NeverReady,
                        QStringLiteral("%1 reached it, but it never reported ready").arg(what));
}

// ---- Writing the mouse ----

bool TClassDevice20XB3::WriteMouse(bool activate) {
    if (!profilesLoaded_)
        loadProfiles(-1);
    BusyScope busy(host());
    if (activate) {
        ActiveProfile = ShownProfile;
        ProfilesSaved(profiles().saveActiveProfile(ActiveProfile));
    }
    for (int p = 0; p < ProfileCount; ++p)
        Record(p).syncDeviceImage();
    applyPointerSettings(ShownProfile);
    SaveProfiles();

    if (!FirmwareSupported)
        return WriteStopped(DeviceOutcome::FirmwareUnsupported,
                            outcomeText(DeviceOutcome::FirmwareUnsupported));
    if (!SendCommand(CommandBeginWrite, 0, nullptr, 0))
        return WriteStopped();
    bool changed = blocksStale_;
    const auto active = uint8_t(ActiveProfile);
    if (blockCache_[0] != active || blockCache_[1] != uint8_t(active ^ 0xFF)) {
        blockCache_[0] = active;
        blockCache_[1] = uint8_t(active ^ 0xFF);
        changed = true;
    }
    for (int p = 0; p < ProfileCount; ++p) {
        SettingsBlock entry(blockEntry(p));
        entry.updateChecksum();
        const auto wanted = Record(p).settings().bytes();
        if (!std::equal(wanted.begin(), wanted.end(), entry.bytes().begin())) {
            std::memcpy(entry.bytes().data(), wanted.data(), SettingsBlock::Size);
            changed = true;
        }
    }
    bool written = true;
    if (changed) {
        written = writer_.write(BlocksReport, blockCache_, BlockReadyPolls) ||
                  writerStopped(QStringLiteral("the settings blocks"));
        // Blocks the mouse did not take go out again with the next write.
        blocksStale_ = !written;
    }
    if (written) {
        std::array<uint8_t, PageReportBytes> report{};
        written = pageCache_.writeChanged(
            [this](int p) -> std::span<const uint8_t> { return Record(p).deviceImage(); },
            [&](int p, int j, std::span<const uint8_t> page) {
                report[0] = uint8_t(p);
                report[1] = uint8_t(j);
                std::memcpy(report.data() + 2, page.data(), page.size());
                return writer_.write(PageReport, report, PageReadyPolls) ||
                       writerStopped(QStringLiteral("the button %1 page of profile %2")
                                         .arg(j + 1)
                                         .arg(p + 1));
            });
    }
    // The mouse leaves its write mode only on this command: one it did not take fails the
    // write as well.
    if (!SendCommand(CommandEndWrite, 0, nullptr, 0))
        return WriteStopped();
    return written;
}

bool TClassDevice20XB3::SendPreview(bool commit, bool quiet) {
    return sendLivePreview(*this, host(), PreviewReport, ShownRecord().settings().bytes(), Markers,
                           commit, quiet);
}

// ---- Virtual operations ----

void TClassDevice20XB3::OnDetach() {
    tableReceived_ = false;
}

void TClassDevice20XB3::OnAttach() {
    ReadMouse();
    applyPointerSettings(ActiveProfile);
    refreshAll();
    DataLoaded = 1;
}

bool TClassDevice20XB3::HandleInputReport(uint8_t reportId, std::span<const uint8_t> data) {
    if (reportId != StatusReportId || data.size() != StatusReportBytes)
        return false;
    if (data[0] != CommandStatus)
        return true;
    adoptActiveProfile(data[22]);
    if (!tableReceived_) {
        for (int i = 0; i < rv31::DpiTableSize; ++i)
            receivedTable_[size_t(i)] = loadLe16(data.subspan(3 + 2 * size_t(i), 2));
        tableReceived_ = true;
        if (view_)
            view_->RefreshDpi();
    }
    if (!profilesLoaded_)
        return true;
    SettingsBlock block = Record(ActiveProfile).settings();
    if (isReportRate(data[1]))
        block.setReportRate(data[1]);
    if (data[2] < rv31::DpiLevelCount) {
        block.setDpiLevel(data[2]);
        block.level(data[2]).setEnabled(true);
    }
    const std::span<uint8_t> entry = blockEntry(ActiveProfile);
    entry[0] = block.reportRate();
    entry[1] = block.dpiLevel();
    entry[2] = block.lightMode();
    if (ActiveProfile == ShownProfile) {
        if (view_) {
            view_->RefreshReportRate();
            view_->RefreshLighting();
            view_->RefreshDpi();
        }
        if (DataLoaded)
            SendPreview(false, false);
    }
    return true;
}

void TClassDevice20XB3::ShowProfile(int) {
    refreshAll();
    SendPreview(false, false);
}

bool TClassDevice20XB3::Activate(bool showWindow) {
    if (!TClassDevice::Activate(showWindow))
        return false;
    SendCommand(CommandStatus, 0, nullptr, 0);
    return true;
}

void TClassDevice20XB3::OnMainWindowClose(bool exiting) {
    if (exiting) {
        SendPreview(true, true);
        return;
    }
    BusyScope busy(host());
    LoadProfiles();
    refreshAll();
    SendPreview(true, false);
}

void TClassDevice20XB3::Apply(bool makeActive) {
    TClassDevice::Apply(makeActive);
    if (view_)
        view_->RefreshDpi();
    WriteMouse(true);
}

void TClassDevice20XB3::ResetToDefaults() {
    profiles().setDefaults(ShownProfile);
    refreshAll();
    WriteMouse(true);
}

std::span<uint8_t> TClassDevice20XB3::GetButtonRecord(int button, int profile) {
    if (button < 0 || button >= rv31::ButtonCount || profile >= ProfileCount)
        return {};
    return Record(profile < 0 ? ShownProfile : profile).assignment(button);
}

std::span<uint8_t> TClassDevice20XB3::GetLaunchPath(int slot, uint8_t* outButton) {
    if (slot < 0 || slot >= rv31::ButtonCount)
        return {};
    if (outButton)
        *outButton = uint8_t(slot);
    return ShownRecord().launchPath(slot);
}

std::span<uint8_t> TClassDevice20XB3::GetSmartKeyData(int) {
    return ShownRecord().settings().bytes().subspan(SettingsBlock::SmartKeyDelayOffset, 1);
}

void TClassDevice20XB3::ApplyLightSync(const LightSyncRecord* record, bool commit, uint8_t) {
    SettingsBlock block = ShownRecord().settings();
    if (!record) {
        if (!lightSyncBackup_.restore(block.bytes()))
            return;
    } else {
        if (!lightSyncBackup_.held() && !commit)
            lightSyncBackup_.hold(block.bytes());
        block.setLogoColour(record->colour);
        block.setSideColour(record->colour);
        if (record->effect <= rv31::EffectFlashing)
            block.setLightEffect(record->effect);
        block.setRgbMode(record->colourMode != 0);
        block.setLightSpeed(uint8_t(record->speed + 1));
        block.setBrightness(record->brightness);
        if (commit)
            lightSyncBackup_.drop();
    }
    if (view_)
        view_->RefreshLighting();
    SendPreview(false, false);
}

// ---- DPI levels ----

int TClassDevice20XB3::LevelDpi(const ProfileRecord& record, int level,
                                const rv31::DpiTable* received) {
    return rv31::dpiFromCode(record.settings().level(level).code(),
                             received ? *received : rv31::BuiltInDpiTable);
}

void TClassDevice20XB3::SetLevelDpi(ProfileRecord record, int level, int dpi,
                                    const rv31::DpiTable* received) {
    record.settings().level(level).setCode(rv31::codeFromDpi(dpi, received));
}

bool TClassDevice20XB3::StoreTypedDpi(ProfileRecord record, int level, const QString& text,
                                      const rv31::DpiTable* received) {
    bool number = false;
    int typed = text.trimmed().toInt(&number);
    if (!number)
        typed = -1;
    typed = std::clamp(typed, rv31::MinDpi, rv31::MaxDpi);
    record.setExactDpi(level, typed);
    const uint8_t code = rv31::codeFromDpi(typed, received);
    rv31::DpiLevel stored = record.settings().level(level);
    if (code == stored.code())
        return false;
    stored.setCode(code);
    return true;
}

int TClassDevice20XB3::RefreshedExactDpi(const ProfileRecord& record, int level,
                                         const rv31::DpiTable* received) {
    const uint8_t code = record.settings().level(level).code();
    const int exact = record.exactDpi(level);
    if (exact < rv31::MinDpi || exact > rv31::MaxDpi || rv31::codeFromDpi(exact, received) != code)
        return LevelDpi(record, level, received);
    return exact;
}

uint8_t TClassDevice20XB3::ShownReportRate(uint8_t code) {
    return isReportRate(code) ? code : uint8_t(rv31::Rate1000Hz);
}

} // namespace kovrant
