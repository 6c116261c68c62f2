/*
 * Drives one keyboard model through feature reports and commands: profiles live on disk as
 * records, and three caches hold each profile's settings, colour and key-page blocks from the
 * keyboard's memory. Attaching asks the status, reads the layout and every profile, adopting valid
 * blocks and pages into the records and writing damaged ones back. A write sends what differs from
 * the caches between begin- and end-write commands, then the active-profile word. Previews gather
 * pending kinds and wait on a single-shot timer while another exchange runs; a repeating timer
 * mirrors the LED frame into the view.
 */
#include "KeyboardDevice.h"

#include "device/BusyScope.h"
#include "device/DeviceHost.h"
#include "device/DevicePageHost.h"
#include "device/LightSyncRecord.h"
#include "device/LightingRecord.h"
#include "device/ProfileFormat.h"
#include "device/TransferClock.h"
#include "device/TransferWait.h"
#include "platform/storage/DataFolders.h"
#include "skin/SkinDefinition.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kovrant {

using keyboard::ColourBlock;
using keyboard::KeyboardLayoutInfo;
using keyboard::KeyboardMemory;
using keyboard::KeyboardRecord;
using keyboard::ModeRecord;
using keyboard::SettingsBlock;

namespace {

// Valid profiles are 0 to ProfileCount - 1; a negative index, which other methods use to mean
// every profile, fails here.
bool validProfile(int profile) {
    return profile >= 0 && profile < TClassDevice::ProfileCount;
}

// This seed is the one every settings, colour and function-page checksum of the model is built
// with.
uint16_t blockSeedOf(const keyboard::KeyboardModel& model) {
    const ProfileFormat* format = findProfileFormat(model.identity.identity);
    if (!format)
        std::abort(); // a model naming no profile format is a build mistake
    return format->blockSeed;
}

// The timer is returned stopped; starting it again while it runs restarts the wait, so a burst of
// requests ends in one timeout.
std::unique_ptr<QTimer> singleShot(int ms) {
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setInterval(ms);
    return timer;
}

// Light-sync effects 0..3 and the lighting modes that show them.
constexpr uint8_t LightSyncModes[] = {0, 1, 7, 3};

} // namespace

// The default-record filler captures a pointer to the model rather than a copy. Each cache holds
// ProfileCount blocks side by side and is zero-filled until profiles are loaded; the mirror timer
// repeats, unlike the two single-shot timers.
KeyboardDevice::KeyboardDevice(DeviceHost& host, const keyboard::KeyboardModel& model,
                               const DeviceModelTraits& traits)
    : TClassDeviceModel(host, traits,
                        [m = &model](int profile, std::span<uint8_t> record) {
                            KeyboardRecord::fillDefaults(*m, blockSeedOf(*m), profile, record);
                        })
    , model_(model)
    , blockSeed_(blockSeedOf(model))
    , writer_(*this, host, KeyboardMemory::ReadyReport)
    , memory_(*this, writer_, model)
    , settingsCache_(ProfileCount * model.settingsBytes, 0)
    , colourCache_(ProfileCount * model.colourBlockBytes(), 0)
    , pageCache_(PagedMemoryCache::withUnitBytes(ProfileCount, model.keyPagesBytes,
                                                 KeyboardMemory::UnitBytes))
    , deferredPreview_(singleShot(DeferredPreviewMs))
    , deferredRead_(singleShot(DeferredReadMs))
    , mirror_(std::make_unique<QTimer>()) {
    // A deferred preview asks for settings, but Preview sends every kind still pending, so a
    // deferred colour preview goes out with it.
    QObject::connect(deferredPreview_.get(), &QTimer::timeout,
                     [this] { Preview(PreviewSettings); });
    QObject::connect(deferredRead_.get(), &QTimer::timeout, [this] { readLater(); });
    mirror_->setInterval(MirrorMs);
    QObject::connect(mirror_.get(), &QTimer::timeout, [this] { mirrorTick(); });
}

KeyboardDevice::~KeyboardDevice() = default;

// Wraps the profile store's bytes for that profile, so setters on the returned record change the
// stored profile.
KeyboardRecord KeyboardDevice::Record(int profile) {
    return KeyboardRecord(profiles().record(profile), model_, blockSeed_);
}

// For example, profile 2 with 40-byte blocks gets bytes 80 to 119 of the cache.
std::span<uint8_t> KeyboardDevice::settingsCache(int profile) {
    return std::span(settingsCache_)
        .subspan(size_t(profile) * model_.settingsBytes, model_.settingsBytes);
}

std::span<uint8_t> KeyboardDevice::colourCache(int profile) {
    return std::span(colourCache_)
        .subspan(size_t(profile) * model_.colourBlockBytes(), model_.colourBlockBytes());
}

// Falls back to 0 with no layout or an index outside model_.layouts, so the result can index that
// list whenever it is non-empty.
int KeyboardDevice::LayoutRow() const {
    if (!layout_ || layout_->layoutIndex < 0 ||
        size_t(layout_->layoutIndex) >= model_.layouts.size())
        return 0;
    return layout_->layoutIndex;
}

// A layout's own image is used only when it is named and its file exists in the skin folder;
// otherwise the base class's path is returned.
const char* KeyboardDevice::DeviceImagePath() {
    const keyboard::KeyboardLayout& layout = model_.layout(LayoutRow());
    if (layout.deviceImage && QFileInfo::exists(skinPath(DataFolders::skinFolder(),
                                                         QString::fromLatin1(layout.deviceImage))))
        return layout.deviceImage;
    return TClassDeviceModel::DeviceImagePath();
}

void KeyboardDevice::refreshAll() {
    if (view_)
        view_->RefreshAll();
}

// ---- Profiles on disk ----

void KeyboardDevice::loadProfiles(int profile) {
    // A negative profile loads every profile; otherwise only that one is loaded and only its
    // caches are reseeded from the disk record, so a later write sends just the blocks that differ
    // from it or were marked stale.
    profiles().load(profile);
    profilesLoaded_ = true;
    for (int p = 0; p < ProfileCount; ++p) {
        if (profile >= 0 && p != profile)
            continue;
        const KeyboardRecord record = Record(p);
        std::ranges::copy(record.settings().bytes(), settingsCache(p).begin());
        std::ranges::copy(record.colours().bytes(), colourCache(p).begin());
        pageCache_.store(p, record.devicePages());
    }
    RefreshLinkedPrograms();
    // Remembers the active profile's repeat so that closing the window can restore it.
    rememberRepeat(ActiveProfile);
}

void KeyboardDevice::LoadProfiles() {
    loadProfiles(-1);
}

bool KeyboardDevice::TransferProfileFile(bool import, int profile, const QString& path) {
    if (!profilesLoaded_)
        loadProfiles(-1);
    // Only indices at or past ProfileCount are turned away here; every other value goes to the
    // base class.
    if (profile >= ProfileCount)
        return false;
    const bool done = TClassDeviceModel::TransferProfileFile(import, profile, path);
    if (done && import)
        refreshAll();
    return done;
}

void KeyboardDevice::adoptActiveProfile(int profile) {
    // An invalid or already-active profile changes nothing and saves nothing.
    if (!validProfile(profile) || profile == ActiveProfile)
        return;
    ActiveProfile = profile;
    ProfilesSaved(profiles().saveActiveProfile(profile));
}

// ---- Key repeat ----

void KeyboardDevice::rememberRepeat(int profile) {
    const KeyboardRecord record = Record(profile);
    // Clamped to 0..MaxDelayCode and 0..MaxRateCode before being kept for restoring.
    repeatToRestore_.delay = std::clamp(record.repeatDelay(), 0, keyboard::MaxDelayCode);
    repeatToRestore_.rate = std::clamp(record.repeatRate(), 0, keyboard::MaxRateCode);
}

void KeyboardDevice::applyRepeat(int profile) {
    rememberRepeat(profile);
    host().setKeyRepeat(repeatToRestore_);
}

KeyRepeatSupport KeyboardDevice::RepeatSupport() {
    return host().keyRepeatSupport();
}

// Clamps the values into the shown record and sends them to the host at once; repeatToRestore_ is
// left alone, so closing the window brings back the remembered values.
void KeyboardDevice::SetRepeatNow(int delay, int rate) {
    KeyboardRecord record = ShownRecord();
    record.setRepeatDelay(std::clamp(delay, 0, keyboard::MaxDelayCode));
    record.setRepeatRate(std::clamp(rate, 0, keyboard::MaxRateCode));
    host().setKeyRepeat({int(record.repeatDelay()), int(record.repeatRate())});
}

void KeyboardDevice::ApplyShownRepeat() {
    KeyboardRecord record = ShownRecord();
    // An oversized delay is clamped in the record itself, while the rate is clamped only in what
    // the host receives.
    if (record.repeatDelay() > keyboard::MaxDelayCode)
        record.setRepeatDelay(keyboard::MaxDelayCode);
    host().setKeyRepeat({std::clamp(int(record.repeatDelay()), 0, keyboard::MaxDelayCode),
                         std::clamp(int(record.repeatRate()), 0, keyboard::MaxRateCode)});
}

// ---- Layout ----

QStringList KeyboardDevice::DeviceDetails() const {
    const QString protocol = ProtocolSupported() ? QStringLiteral("yes") : QStringLiteral("no");
    // Without a layout the first layout's name is shown and no index.
    if (!layout_)
        return {QStringLiteral("layout %1 (not reported); memory protocol: %2")
                    .arg(QLatin1String(model_.layout(0).name), protocol)};
    return {QStringLiteral("layout %1 (index %2); memory protocol: %3")
                .arg(QLatin1String(model_.layout(LayoutRow()).name))
                .arg(layout_->reportedIndex)
                .arg(protocol)};
}

// Needs the 7-byte description to name a layout of this model, then the code, slot, LED frame and
// matrix reports. layout_ is replaced only when every report succeeds; otherwise it keeps its old
// value.
bool KeyboardDevice::readLayout() {
    std::array<uint8_t, 7> description{};
    if (!GetFeatureReport(LayoutReport, description.data(), uint16_t(description.size())))
        return false;
    std::optional<KeyboardLayoutInfo> info =
        KeyboardLayoutInfo::fromDescription(description, model_);
    if (!info)
        return false;
    info->codeTable.assign(KeyboardLayoutInfo::TableBytes, 0);
    info->slotTable.assign(KeyboardLayoutInfo::TableBytes, 0);
    std::vector<uint8_t> frame(info->ledFrameBytes(), 0);
    info->keyMatrix.assign(info->keyMatrixBytes(), 0);
    if (!GetFeatureReport(KeyCodeReport, info->codeTable.data(), KeyboardLayoutInfo::TableBytes) ||
        !GetFeatureReport(KeySlotReport, info->slotTable.data(), KeyboardLayoutInfo::TableBytes) ||
        !GetFeatureReport(LedFrameReport, frame.data(), uint16_t(frame.size())) ||
        !GetFeatureReport(KeyMatrixReport, info->keyMatrix.data(),
                          uint16_t(info->keyMatrix.size())))
        return false;
    layout_ = std::move(info);
    return true;
}

// ---- Reading the keyboard ----

bool KeyboardDevice::memoryStopped(bool reading) {
    const QString why = memory_.lastProblem();
    // A failure the writer saw takes precedence over the last transfer's outcome.
    const DeviceOutcome outcome = writer_.lastOutcome() != DeviceOutcome::Done
                                      ? writer_.lastOutcome()
                                      : LastTransferOutcome();
    return reading ? ReadStopped(outcome, why) : WriteStopped(outcome, why);
}

// Reads the settings, colour and key-page areas into the caches; any failed read stops through
// memoryStopped. A block whose checksum holds is copied into the record, while one that fails
// stays flagged stale, so writeProfile resends it, and sets writeBack.
bool KeyboardDevice::readProfile(int p, bool& writeBack) {
    if (!memory_.read(settingsAddress(p), settingsCache(p)) ||
        !memory_.read(coloursAddress(p), colourCache(p)) ||
        !memory_.read(keyPagesAddress(p), pageCache_.unit(p)))
        return memoryStopped(true);
    const KeyboardRecord record = Record(p);
    const SettingsBlock settings(settingsCache(p), model_, blockSeed_);
    settingsStale_[size_t(p)] = !settings.checksumValid();
    if (!settingsStale_[size_t(p)])
        std::ranges::copy(settings.bytes(), record.settings().bytes().begin());
    const ColourBlock colours(colourCache(p), model_, blockSeed_);
    coloursStale_[size_t(p)] = !colours.checksumValid();
    if (!coloursStale_[size_t(p)])
        std::ranges::copy(colours.bytes(), record.colours().bytes().begin());
    // writeBack only ever turns true here, so one damaged block in any profile makes the whole
    // read end in a write.
    writeBack = writeBack || settingsStale_[size_t(p)] || coloursStale_[size_t(p)];
    const std::span<uint8_t> pages = pageCache_.unit(p);
    for (int k = 0; k < model_.keySlots; ++k) {
        const FunctionPage read(pages.subspan(FunctionPage::Size * size_t(k), FunctionPage::Size),
                                blockSeed_);
        // A page with a bad checksum keeps the record's page and forces a write back.
        if (!read.checksumValid()) {
            writeBack = true;
            continue;
        }
        writeBack = AdoptDevicePage(read, record.devicePage(k), record.assignment(k),
                                    host().macroStore()) ||
                    writeBack;
    }
    // The profile is saved to disk after every successful read.
    ProfilesSaved(profiles().save(p));
    return true;
}

// Checks firmware, memory protocol and the status answer in that order before reading; -1 reads
// every profile. The first failing profile ends the read, and a write without activation follows
// only when some block or page needs one.
bool KeyboardDevice::ReadKeyboard(int profile) {
    if (!profilesLoaded_)
        loadProfiles(-1);
    if (!FirmwareSupported)
        return ReadStopped(DeviceOutcome::FirmwareUnsupported,
                           outcomeText(DeviceOutcome::FirmwareUnsupported));
    if (!ProtocolSupported())
        return ReadStopped(DeviceOutcome::FirmwareUnsupported,
                           QStringLiteral("the keyboard's firmware does not give access to its "
                                          "memory; update its firmware"));
    if (!statusAnswered_)
        return ReadStopped(DeviceOutcome::NoAnswer,
                           QStringLiteral("the keyboard did not answer the status request"));
    bool writeBack = false;
    for (int p = 0; p < ProfileCount; ++p) {
        if (profile >= 0 && p != profile)
            continue;
        if (!readProfile(p, writeBack)) {
            // Linked programs are refreshed on failure as on success.
            RefreshLinkedPrograms();
            return false;
        }
    }
    RefreshLinkedPrograms();
    if (writeBack)
        WriteKeyboard(false);
    return true;
}

// ---- Writing the keyboard ----

bool KeyboardDevice::writeProfile(int p) {
    // The cached blocks get checksums over their own bytes before being compared with the record.
    // Each block goes out only when stale or different; caches and stale flags are updated only
    // after settings, colours and pages all went through, so a failure leaves them to force
    // another attempt.
    const KeyboardRecord record = Record(p);
    SettingsBlock cachedSettings(settingsCache(p), model_, blockSeed_);
    cachedSettings.updateChecksum();
    ColourBlock cachedColours(colourCache(p), model_, blockSeed_);
    cachedColours.updateChecksum();
    const auto settings = record.settings().bytes();
    if (settingsStale_[size_t(p)] || !std::ranges::equal(settings, cachedSettings.bytes())) {
        if (!memory_.announceUnit(settingsAddress(p)) ||
            !memory_.write(settingsAddress(p), settings, KeyboardMemory::Area::Settings))
            return false;
    }
    const auto colours = record.colours().bytes();
    if (coloursStale_[size_t(p)] || !std::ranges::equal(colours, cachedColours.bytes())) {
        if (!memory_.announceUnit(coloursAddress(p)) ||
            !memory_.write(coloursAddress(p), colours, KeyboardMemory::Area::Settings))
            return false;
    }
    const bool pagesWritten = pageCache_.writeUnit(
        p, record.devicePages(), [&](int, int page, std::span<const uint8_t> bytes) {
            // A page's address is the profile's key-page area plus that page's offset in the cache
            // unit.
            const auto at = uint32_t(keyPagesAddress(p) + pageCache_.pageOffset(page));
            return memory_.announceUnit(at) &&
                   memory_.write(at, bytes, KeyboardMemory::Area::KeyPages);
        });
    if (!pagesWritten)
        return false;
    std::ranges::copy(settings, settingsCache(p).begin());
    std::ranges::copy(colours, colourCache(p).begin());
    settingsStale_[size_t(p)] = false;
    coloursStale_[size_t(p)] = false;
    return true;
}

// The word is the profile and its complement, so profile 2 gives 0x02, 0xFD; it is written only
// when address 0 holds something else.
bool KeyboardDevice::writeActiveWord() {
    std::array<uint8_t, 2> stored{};
    const std::array<uint8_t, 2> wanted{uint8_t(ActiveProfile), uint8_t(ActiveProfile ^ 0xFF)};
    if (!memory_.read(0, stored))
        return false;
    if (stored == wanted)
        return true;
    return memory_.announceUnit(0) && memory_.write(0, wanted, KeyboardMemory::Area::Settings);
}

// Releases keys and stops both deferred timers first, so no preview or read interleaves with the
// write. Every record's device image is synced and the shown profile's repeat applied before
// anything is sent. Once the begin command went through, the end command is sent even after a
// failed profile, and all profiles are saved to disk whatever the outcome.
bool KeyboardDevice::WriteKeyboard(bool activate) {
    if (!profilesLoaded_)
        loadProfiles(-1);
    if (view_)
        view_->ReleaseKeys();
    deferredPreview_->stop();
    deferredRead_->stop();
    BusyScope busy(host());
    if (activate) {
        // Activating makes the shown profile the active one before the active-profile word is
        // written.
        ActiveProfile = ShownProfile;
        ProfilesSaved(profiles().saveActiveProfile(ActiveProfile));
    }
    for (int p = 0; p < ProfileCount; ++p)
        Record(p).syncDeviceImage();
    applyRepeat(ShownProfile);

    bool written = true;
    if (!FirmwareSupported) {
        written = WriteStopped(DeviceOutcome::FirmwareUnsupported,
                               outcomeText(DeviceOutcome::FirmwareUnsupported));
    } else if (!SendCommand(CommandBeginWrite, 0, nullptr, 0)) {
        written = WriteStopped();
    } else {
        if (ProtocolSupported()) {
            // The loop stops at the first profile that fails; written then takes memoryStopped's
            // answer.
            for (int p = 0; p < ProfileCount && written; ++p)
                written = writeProfile(p) || memoryStopped(false);
            // The active profile follows even when a profile did not go through.
            if (!writeActiveWord())
                written = memoryStopped(false) && written;
        } else {
            written = WriteStopped(DeviceOutcome::FirmwareUnsupported,
                                   QStringLiteral("the keyboard's firmware does not give access "
                                                  "to its memory; update its firmware"));
        }
        // endCommand also clears the lock paint bits.
        if (!endCommand(CommandEndWrite))
            written = WriteStopped() && written;
        MirrorLeds();
    }
    ProfilesSaved(profiles().save(-1));
    // Preview state is cleared whatever the outcome, so a later WithdrawPreview sends no drop
    // command.
    previewSent_ = false;
    pendingPreview_ = 0;
    return written;
}

// ---- Previews ----

bool KeyboardDevice::askStatus() {
    // statusAnswered_ gates ReadKeyboard, so a failed status request blocks reads until a later
    // one succeeds.
    statusAnswered_ = SendCommand(CommandStatus, 0, nullptr, 0);
    return statusAnswered_;
}

bool KeyboardDevice::exchangeRunning() const {
    return Busy != 0 || writer_.busy();
}

bool KeyboardDevice::endCommand(uint8_t command, const uint8_t* data, uint8_t length) {
    // Clearing first means later previews report no lock paint bits in their end command until
    // they are set again.
    lockPaintBits_ = 0;
    return SendCommand(command, 0, data, length);
}

void KeyboardDevice::Preview(PreviewKind kind, bool deferred) {
    if (!FirmwareSupported)
        return;
    // Each kind is one bit, 1 << kind, so asking twice before sending sends once.
    pendingPreview_ |= uint8_t(1u << kind);
    // While deferred, busy or already previewing, the request waits for the timer and its bits
    // stay pending.
    if (deferred || host().firmwareUpdateInProgress() || exchangeRunning() || previewRunning_) {
        deferredPreview_->start();
        return;
    }
    previewRunning_ = true;
    if (SendCommand(CommandBeginPreview, 0, nullptr, 0)) {
        const KeyboardRecord shown = ShownRecord();
        if (pendingPreview_ & (1u << PreviewSettings)) {
            pendingPreview_ &= uint8_t(~(1u << PreviewSettings));
            // Each pending bit is cleared just before its block is sent.
            writer_.write(SettingsReport, shown.settings().bytes(), PreviewPolls);
        }
        if (pendingPreview_ & (1u << PreviewColours)) {
            pendingPreview_ &= uint8_t(~(1u << PreviewColours));
            writer_.write(ColourPreviewReport, shown.colours().planes(), PreviewPolls);
        }
        // The end command carries the lock paint bits and a second byte of 1 when the previewed
        // profile is not the active one, else 0.
        const uint8_t end[2] = {lockPaintBits_, uint8_t(ShownProfile != ActiveProfile ? 1 : 0)};
        SendCommand(CommandEndPreview, 0, end, sizeof end);
        MirrorLeds();
    }
    previewRunning_ = false;
    // previewSent_ is set even when the begin command failed, so WithdrawPreview still sends the
    // drop command.
    previewSent_ = true;
}

// Waits in 10 ms steps until no exchange or preview runs, the keyboard is gone or the host
// terminates. A successful drop is followed, unless quiet, by a status request and a read of the
// shown profile.
void KeyboardDevice::WithdrawPreview(bool quiet) {
    if (previewSent_) {
        TransferClock& clock = host().clock();
        while ((exchangeRunning() || previewRunning_) && IsPresent() && !host().isTerminating())
            TransferWait::until(clock, clock.tickMs() + 10, [this] {
                return !(exchangeRunning() || previewRunning_) || host().isTerminating();
            });
        if (endCommand(CommandDropPreview) && !quiet) {
            BusyScope busy(host());
            askStatus();
            ReadKeyboard(ShownProfile);
        }
        previewSent_ = false;
    }
    pendingPreview_ = 0;
}

// ---- Reports from the keyboard ----

bool KeyboardDevice::HandleInputReport(uint8_t reportId, std::span<const uint8_t> data) {
    // Other report ids or sizes are left to the caller by returning false; with unsupported
    // firmware, matching reports are taken and ignored.
    if (reportId != InputReportId || data.size() != InputReportBytes)
        return false;
    if (!FirmwareSupported)
        return true;
    // A status report carries the keyboard's profile in byte 1; a settings-changed report restarts
    // the deferred read, so several in a row cause one read.
    if (data[0] == StatusCode)
        handleStatus(data[1]);
    else if (data[0] == SettingsChangedCode)
        deferredRead_->start();
    return true;
}

void KeyboardDevice::handleStatus(uint8_t profile) {
    // A profile the keyboard cannot have is no news at all.
    if (!validProfile(profile) || !profilesLoaded_)
        return;
    // Compared before adoptActiveProfile changes ActiveProfile.
    const bool adopted = profile != ActiveProfile;
    adoptActiveProfile(profile);
    // While a preview runs the keyboard reports the previewed block, perhaps another
    // profile's: it is no news about the active profile and must not overwrite it.
    std::vector<uint8_t> block(model_.settingsBytes, 0);
    // Only the first settingsChecksummed bytes of the report go into the active record.
    if (!previewSent_ && GetFeatureReport(SettingsReport, block.data(), uint16_t(block.size())))
        std::copy_n(block.begin(), model_.settingsChecksummed,
                    Record(ActiveProfile).settings().bytes().begin());
    const bool windowVisible = host().isMainWindowVisible();
    // The view follows the keyboard's switch only when the active profile changed while the main
    // window is visible.
    if (adopted && windowVisible && ShownProfile != ActiveProfile) {
        ShownProfile = ActiveProfile;
        if (DevicePageHost* pages = host().pageHost())
            pages->refreshProfileCaption();
        refreshAll();
    }
    if ((ShownProfile == ActiveProfile || windowVisible) && view_)
        view_->RefreshSettings();
}

void KeyboardDevice::readLater() {
    // While busy or updating firmware it retries through the same timer.
    if (exchangeRunning() || host().firmwareUpdateInProgress()) {
        deferredRead_->start();
        return;
    }
    askStatus();
    ReadKeyboard(ActiveProfile);
    refreshAll();
}

// ---- LED mirror ----

std::vector<uint8_t> KeyboardDevice::readLedFrame(bool& ok) {
    // Needs layout_; ok tells whether the report was read.
    std::vector<uint8_t> frame(layout_->ledFrameBytes(), 0);
    ok = GetFeatureReport(LedFrameReport, frame.data(), uint16_t(frame.size()));
    return frame;
}

// Codes that belong to no lock key are always shown. A lock key shows when its paint bit is set;
// otherwise the Windows-key setting of the shown record or the host's lock state decides, and it
// is hidden when the host cannot report that state.
bool KeyboardDevice::LockKeyShown(uint8_t code) {
    for (const keyboard::LockKey& key : model_.lockKeys) {
        if (key.matrixCode != code)
            continue;
        if (lockPaintBits_ & key.paintBit)
            return true;
        if (key.shownWhile == keyboard::LockKey::WindowsKeyDisabled)
            return ShownRecord().settings().windowsKeyDisabled();
        const std::optional<LockKeyStates> host = this->host().lockKeyStates();
        if (!host)
            return false;
        switch (key.shownWhile) {
        case keyboard::LockKey::NumLock:
            return host->numLock;
        case keyboard::LockKey::CapsLock:
            return host->capsLock;
        case keyboard::LockKey::ScrollLock:
            return host->scrollLock;
        case keyboard::LockKey::WindowsKeyDisabled:
            break;
        }
        return false;
    }
    return true;
}

// Opacities come from the shown mode's brightness. The 12-byte indicator report is three 4-byte
// rows, so indicator 1 is lit when byte 1, 5 or 9 is non-zero. Without that report, the host's
// lock states and the Windows-key setting decide.
std::optional<keyboard::LedColours> KeyboardDevice::MirrorLeds() {
    if (!layout_ || !view_)
        return std::nullopt;
    const SettingsBlock settings = ShownRecord().settings();
    const ModeRecord mode = settings.current();
    const int brightness = mode.shownBrightness();
    keyboard::LedColours colours;
    colours.keyOpacity = model_.keyOpacity[size_t(brightness)];
    colours.indicatorOpacity = model_.indicatorOpacity[size_t(brightness)];

    std::array<uint8_t, 12> leds{};
    std::array<bool, 4> lit{};
    const bool ledsRead = GetFeatureReport(IndicatorReport, leds.data(), uint16_t(leds.size()));
    if (ledsRead) {
        for (size_t i = 0; i < lit.size(); ++i)
            lit[i] = leds[i] || leds[4 + i] || leds[8 + i];
    } else {
        const LockKeyStates host = this->host().lockKeyStates().value_or(LockKeyStates{});
        lit = {host.numLock, host.capsLock, host.scrollLock, settings.windowsKeyDisabled()};
    }
    for (size_t i = 0; i < lit.size(); ++i) {
        // A model's fixed indicator colour wins; otherwise the report's colour is used, and
        // without a report the mode's colour.
        if (model_.indicatorColour >= 0)
            colours.indicators[i] = lit[i] ? uint32_t(model_.indicatorColour) : 0;
        else if (ledsRead)
            colours.indicators[i] = keyboard::colourFromRgb(leds[i], leds[4 + i], leds[8 + i]);
        else
            colours.indicators[i] = lit[i] ? mode.colour() : 0;
    }

    bool ok = false;
    std::vector<uint8_t> frame = readLedFrame(ok);
    const int firstLitCell = model_.litFrame.skipFirstRowAndColumn ? 1 : 0;
    // Without a frame nothing is shown and no colours are returned.
    if (!ok)
        return std::nullopt;
    // Under these conditions up to two more frames are read, and the first that shows no lit key
    // replaces the frame; if both show one, or a read fails, the first frame stays.
    if (model_.litFrame.retry && settings.shownMode() == 11 && FirmwareVersion >= 0 &&
        FirmwareVersion < model_.litFrame.belowVersion && mode.playTime() != 0 &&
        layout_->showsLitKey(frame, model_.lockKeys, firstLitCell)) {
        for (int more = 0; more < 2; ++more) {
            std::vector<uint8_t> next = readLedFrame(ok);
            if (!ok)
                break;
            if (!layout_->showsLitKey(next, model_.lockKeys, firstLitCell)) {
                frame = std::move(next);
                break;
            }
        }
    }
    // Keys with no usable code keep the value resize gave them; at brightness 0 every usable key
    // is set to 0.
    colours.keys.resize(model_.keyElements.size());
    for (int j = 0; j < model_.keyElementCount(); ++j) {
        const std::optional<uint8_t> code = layout_->usableCode(j);
        if (!code)
            continue;
        colours.keys[size_t(j)] = brightness == 0 ? 0 : layout_->frameColour(frame, *code);
    }
    view_->ShowLedColours(colours);
    return colours;
}

// Ticks do nothing unless the lighting page is current and on screen, no exchange or firmware
// update runs, and the host is not terminating.
bool KeyboardDevice::mirrorTickAllowed() const {
    return !host().isTerminating() && CurrentPage == LightingPage &&
           !host().firmwareUpdateInProgress() && view_ && view_->LightingPageOnScreen() &&
           !exchangeRunning();
}

// Brightness 0 gives 200 ms, as do mode 0 and the custom mode without random colours; mode 7 gives
// 30 ms; everything else 100 ms.
int KeyboardDevice::mirrorInterval() {
    const SettingsBlock settings = ShownRecord().settings();
    const ModeRecord mode = settings.current();
    const int m = settings.shownMode();
    if (mode.brightness() == 0 || ((m == 0 || m == keyboard::CustomMode) && !mode.random()))
        return 200;
    return m == 7 ? 30 : 100;
}

void KeyboardDevice::mirrorTick() {
    if (!mirrorTickAllowed())
        return;
    mirror_->setInterval(mirrorInterval());
    MirrorLeds();
}

// ---- Operations of the device interface ----

void KeyboardDevice::OnDetach() {
    // Forgets the layout and the status answer, so no read runs until a new attach asks again; the
    // deferred preview timer is not stopped here.
    layout_.reset();
    lockPaintBits_ = 0;
    statusAnswered_ = false;
    mirror_->stop();
    deferredRead_->stop();
    if (view_)
        view_->ShowLayout();
}

// Status is asked before anything is read, and the layout before the view redraws. All profiles
// are read only when the drop-preview command goes through; the repeat and LED mirror follow
// either way.
void KeyboardDevice::OnAttach() {
    if (!profilesLoaded_)
        loadProfiles(-1);
    pendingPreview_ = 0;
    previewSent_ = false;
    lockPaintBits_ = 0;
    layout_.reset();
    askStatus();
    if (!readLayout())
        layout_.reset();
    // 1 only when the keyboard is present but lacks the memory protocol.
    HardwareError = IsPresent() && !ProtocolSupported() ? 1 : 0;
    if (view_)
        view_->ShowLayout();
    if (!ProtocolSupported())
        ReadStopped(DeviceOutcome::FirmwareUnsupported,
                    QStringLiteral("the keyboard's firmware does not give access to its memory; "
                                   "update its firmware"));
    else if (endCommand(CommandDropPreview))
        ReadKeyboard(-1);
    else
        ReadStopped();
    applyRepeat(ActiveProfile);
    refreshAll();
    MirrorLeds();
    DataLoaded = 1;
}

// Both previews are skipped while suppressPreview_ is set, as OnMainWindowClose does around
// SelectProfile.
void KeyboardDevice::ShowProfile(int) {
    lockPaintBits_ = 0;
    refreshAll();
    if (suppressPreview_)
        return;
    Preview(PreviewSettings);
    Preview(PreviewColours);
}

// The LED mirror runs only on the lighting page; the index is returned unchanged.
int KeyboardDevice::MapPageIndex(int index) {
    if (view_)
        view_->ReleaseKeys();
    if (index == LightingPage)
        mirror_->start();
    else
        mirror_->stop();
    return index;
}

bool KeyboardDevice::Activate(bool showWindow) {
    if (!TClassDevice::Activate(showWindow)) {
        mirror_->stop();
        return false;
    }
    // A status command is sent on activation, but its result does not update statusAnswered_.
    SendCommand(CommandStatus, 0, nullptr, 0);
    mirror_->start();
    return true;
}

// Restores the remembered key repeat. When only the window closes, profiles are reloaded from disk
// and the active profile is selected without a preview; the preview is then withdrawn, quietly
// when exiting.
void KeyboardDevice::OnMainWindowClose(bool exiting) {
    mirror_->stop();
    host().setKeyRepeat(repeatToRestore_);
    if (!exiting) {
        loadProfiles(-1);
        suppressPreview_ = true;
        SelectProfile(ActiveProfile);
        suppressPreview_ = false;
        if (view_)
            view_->ReleaseKeys();
    }
    WithdrawPreview(exiting);
}

void KeyboardDevice::Apply(bool makeActive) {
    TClassDevice::Apply(makeActive);
    WriteKeyboard(true);
}

void KeyboardDevice::ResetToDefaults() {
    if (view_)
        view_->ReleaseKeys();
    // Only the shown profile goes back to defaults; it is saved, written as the active profile,
    // and read back after the after-reset command.
    profiles().setDefaults(ShownProfile);
    ProfilesSaved(profiles().save(ShownProfile));
    const bool written = WriteKeyboard(true);
    if (written && endCommand(CommandAfterReset)) {
        BusyScope busy(host());
        askStatus();
        ReadKeyboard(ShownProfile);
    }
    refreshAll();
    if (DevicePageHost* pages = host().pageHost())
        pages->refreshProfileCaption();
}

std::span<uint8_t> KeyboardDevice::GetButtonRecord(int slot, int profile) {
    if (slot < 0 || slot >= model_.keySlots || profile >= ProfileCount)
        return {};
    // A negative profile means the shown one; a bad slot or too large a profile gives an empty
    // span.
    return Record(profile < 0 ? ShownProfile : profile).assignment(slot);
}

std::span<uint8_t> KeyboardDevice::GetLaunchPath(int slot, uint8_t* outButton) {
    // outButton receives the slot number itself.
    if (slot < 0 || slot >= model_.launchSlots)
        return {};
    if (outButton)
        *outButton = uint8_t(slot);
    return ShownRecord().launchPath(slot);
}

// The first non-commit sync keeps a copy of the shown block and its profile. A null record puts
// that copy back into that profile, and a commit drops it so the synced settings stay.
void KeyboardDevice::ApplyLightSync(const LightSyncRecord* record, bool commit, uint8_t deferred) {
    SettingsBlock settings = ShownRecord().settings();
    if (!record) {
        // The block goes back to the profile it was taken from, which the user may have
        // left for another one since.
        if (!lightSyncBackup_.restore(Record(lightSyncProfile_).settings().bytes()))
            return;
    } else {
        // Synced colours belong to the profile shown: one left for another gets its own
        // block back first.
        if (lightSyncBackup_.held() && lightSyncProfile_ != ShownProfile)
            lightSyncBackup_.restore(Record(lightSyncProfile_).settings().bytes());
        if (!lightSyncBackup_.held() && !commit) {
            lightSyncBackup_.hold(settings.bytes());
            lightSyncProfile_ = ShownProfile;
        }
        // For example, effect 2 selects lighting mode 7; an effect past the table leaves the
        // current mode.
        if (record->effect < std::size(LightSyncModes))
            settings.setCurrentMode(LightSyncModes[record->effect]);
        ModeRecord mode = settings.current();
        mode.setColour(record->colour);
        mode.setRandom(record->colourMode != 0);
        mode.setSpeed(record->speed);
        mode.setBrightness(record->brightness);
        settings.setLightingOn(true);
        if (commit)
            lightSyncBackup_.drop();
    }
    if (view_)
        view_->RefreshSettings();
    Preview(PreviewSettings, deferred != 0);
}

void KeyboardDevice::ApplyLightingRecord(std::span<const uint8_t> bytes) {
    const LightingRecord edited = LightingRecord::fromBytes(bytes);
    SettingsBlock settings = ShownRecord().settings();
    ModeRecord mode = settings.current();
    mode.setColour(edited.colour);
    mode.setRandom(edited.specialIsChosen());
    // Speed is clamped to 0..2 and brightness to 0..3; the play time is clamped to the shown
    // mode's maximum, and only on models whose editor stores it.
    mode.setSpeed(uint8_t(std::clamp(edited.speed, 0, 2)));
    mode.setBrightness(uint8_t(std::clamp(edited.brightness, 0, 3)));
    mode.setDirection(edited.direction);
    if (model_.editorStoresPlayTime)
        mode.setPlayTime(uint16_t(
            std::clamp(edited.playTime, 0, keyboard::modeRules(settings.shownMode()).maxPlayTime)));
    settings.setLightingOn(true);
    refreshAll();
    Preview(PreviewSettings);
}

void KeyboardDevice::OnMacroRecording(bool on) {
    // A one-byte report: 1 while recording, 0 otherwise.
    const uint8_t state = on ? 1 : 0;
    SetFeatureReport(RecordingReport, &state, 1);
}

} // namespace kovrant
