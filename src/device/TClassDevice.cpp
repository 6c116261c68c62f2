/*
 * Implements the base device behaviour shared by all models. It covers attaching to and detaching
 * from a HID interface checked out from the host's controller, firmware checks, profile and page
 * selection, and default answers for model hooks. CheckConnection drives the life cycle: it
 * detaches when the device is unplugged, and tries to check out a matching interface when none is
 * held. Matching accepts either the model's own interface or, for firmware update method 4, the
 * shared feature bootloader if it reports this model's ids. Attach and Detach run under a
 * BusyScope and reset the per-connection fields.
 */
#include "TClassDevice.h"

#include "BusyScope.h"
#include "DeviceHost.h"
#include "DeviceIdentities.h"
#include "LightSyncRecord.h"
#include "TransferClock.h"
#include "TransferWait.h"
#include "platform/hid/HidController.h"
#include "skin/TSkin.h"

#include <algorithm>
#include <cstdio>

namespace kovrant {

namespace {

// Three base pages, each with a tab text row and a caption text row in the language tables. Models
// can return their own table from GetPageTable.
constexpr std::array<PageTextRows, 3> BasePageTable{{{87, 91}, {88, 88}, {89, 89}}};

// The bootloader answers feature report 6 with the normal ids of the device it belongs to.
constexpr uint8_t BootloaderIdentityReport = 6;
constexpr uint8_t BootloaderCommandReport = 5;
constexpr uint16_t BootloaderFeatureLength = 135;

const UsbIdentity& featureBootloader() {
    for (const UsbIdentity& identity : supportedIdentities())
        if (identity.role == IdentityRole::FeatureBootloader)
            return identity;
    std::abort(); // the table always lists it
}

// A linear search of the feature report ids that an interface declares.
bool contains(const std::vector<uint8_t>& ids, uint8_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

TClassDevice::TClassDevice(DeviceHost& host, uint16_t vendorId, uint16_t productId)
    : VendorId(vendorId)
    , ProductId(productId)
    , host_(host) {
    // The transfer stamp is set at construction so the device starts from a fresh transfer point.
    StampTransfer();
}

TClassDevice::~TClassDevice() {
    // An interface still held is returned to the controller before the pages are freed.
    if (Hid)
        host_.hidController().checkIn(Hid);
    FreePages();
}

bool TClassDevice::HandleInputReport(uint8_t, std::span<const uint8_t>) {
    return false;
}

void TClassDevice::ResetUpdateInfo() {
    UpdateFileVersion = -1;
    UpdateFileName.clear();
    UpdateImage = nullptr;
    UpdateImageSize = 0;
}

bool TClassDevice::SendTick() {
    const uint8_t id = TickReportId();
    // A tick report id of 0 means the model takes no tick, and nothing is sent.
    if (id == 0)
        return false;
    const uint32_t tick = host_.clock().tickMs();
    // The host's millisecond tick is sent as four little-endian bytes: 0x01020304 goes out as 04
    // 03 02 01.
    const uint8_t data[4] = {uint8_t(tick), uint8_t(tick >> 8), uint8_t(tick >> 16),
                             uint8_t(tick >> 24)};
    return SetFeatureReport(id, data, sizeof data);
}

bool TClassDevice::Activate(bool) {
    // A virtual device activates without hardware. A real one must be present.
    if (!IsVirtual() && !IsPresent())
        return false;
    SelectProfile(ActiveProfile);
    return true;
}

void TClassDevice::Apply(bool makeActive) {
    if (makeActive)
        AppliedProfile = ShownProfile;
}

std::span<uint8_t> TClassDevice::GetProfileRecord(int, std::span<uint8_t>* outPath) {
    if (outPath)
        *outPath = {};
    return {};
}

std::span<const PageTextRows> TClassDevice::GetPageTable() {
    return BasePageTable;
}

int TClassDevice::MatchLinkedProgram(int profile, const QString& path) {
    // Out-of-range profiles and empty paths never match.
    if (profile < 0 || profile >= ProfileCount || path.isEmpty())
        return -1;
    const auto& stored = LinkedProgram[size_t(profile)];
    // The stored path ends at its first zero unit, or at the end of the array when none is found.
    const QString linked = QString::fromUtf16(
        stored.data(), std::find(stored.begin(), stored.end(), u'\0') - stored.begin());
    // Answers 0 on a case-insensitive match and -1 otherwise.
    return linked.compare(path, Qt::CaseInsensitive) == 0 ? 0 : -1;
}

bool TClassDevice::BuildPages(const QString&, QWidget*, int, int) {
    FreePages();
    CurrentPage = 0;
    return true;
}

void TClassDevice::SetPageFont(const QString& fontName, uint8_t charset) {
    for (const auto& page : Pages)
        if (page)
            page->SetFontNameAndCharset(fontName, charset);
}

bool TClassDevice::InLightSync() {
    return (DeviceKind() & int(host_.lightSyncWorking().kindMask)) != 0;
}

bool TClassDevice::ParseFirmwareFileName(const QString& fileName, int* outVersion,
                                         int* outChecksum) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only names whose final extension is ".hex", in any case, are considered.
    if (fileName.isEmpty() || dot < 0 ||
        fileName.mid(dot).compare(QLatin1String(".hex"), Qt::CaseInsensitive) != 0)
        return false;
    // The scan format ends in ".hex"; the name is scanned up to its dot, so the format's
    // literal tail simply stops the scan after the two numbers.
    const QByteArray stem = fileName.left(fileName.size() - 3).toLocal8Bit();
    unsigned version = 0;
    unsigned checksum = 0;
    const int converted = std::sscanf(stem.constData(), FirmwareFileFormat(), &version, &checksum);
    // A name where not even the version could be read is rejected.
    if (converted < 1)
        return false;
    if (outVersion)
        *outVersion = int(version);
    if (outChecksum)
        *outChecksum = converted >= 2 ? int(checksum) : -1;
    return true;
}

bool TClassDevice::IsPresent() const {
    // The device counts as present only while it holds a checked-out interface that is still
    // plugged in.
    return Hid && Hid->isCheckedOut() && Hid->isPluggedIn();
}

bool TClassDevice::IsVirtual() const {
    // A negative vendor or product id also makes the device virtual.
    return Virtual || VendorId < 0 || ProductId < 0;
}

void TClassDevice::SetVirtual(bool on) {
    Virtual = on;
    ResetUpdateInfo();
}

bool TClassDevice::IsListed(bool requireData) const {
    const bool updating = host_.firmwareUpdateInProgress();
    // While a firmware update runs, the device under update is listed even without an interface.
    // During an update the data requirement is waived for every listed device.
    if ((updating && host_.deviceUnderUpdate() == this) || IsVirtual() || IsPresent())
        return updating || !requireData || DataLoaded;
    return false;
}

int TClassDevice::CheckConnection() {
    if (host_.isTerminating())
        return 0;
    int result = 0;
    // Answers -1 after a detach, 1 after an attach, and 0 otherwise.
    if (Hid && !Hid->isPluggedIn()) {
        Detach();
        result = -1;
    }
    if (Hid)
        return result;
    Hid = host_.hidController().checkOutByCallback(
        [this](platform::HidDevice& hid) { return MatchForCheckOut(hid); });
    // A virtual device attaches even when no interface was found. A virtual one without an
    // interface therefore runs Attach on each call.
    if (!IsVirtual() && !Hid)
        return result;
    Attach();
    return 1;
}

void TClassDevice::Detach() {
    BusyScope busy(host_);
    host_.hidController().checkIn(Hid);
    Hid = nullptr;
    FirmwareVersion = -1;
    SecondFirmwareVersion = -1;
    ProductName.clear();
    DataLoaded = 0;
    Busy = 0;
    UpdateDeselected = 1;
    UpdateAvailable = 0;
    DownloadPending = 0;
    UpdateFileLines.clear();
    ResetUpdateInfo();
    ClearLinkedPrograms();
    OnDetach();
    StampTransfer();
    // Waking the waiting transfers lets them notice that the interface is gone.
    TransferWait::wakeAll(); // a transfer waiting on this interface ends now
}

void TClassDevice::Attach() {
    BusyScope busy(host_);
    if (Hid) {
        ++AttachCount;
        StampTransfer();
        Busy = 0;
        // A version set during matching is kept, for example the 0 a bootloader match leaves.
        // Otherwise the interface's version number is used.
        if (FirmwareVersion < 0)
            FirmwareVersion = Hid->versionNumber();
        ProductName = Hid->productName();
        const auto version = uint16_t(FirmwareVersion);
        // The version is checked as 16 bits, so the -1 of an unknown version becomes 0xFFFF.
        FirmwareSupported = MinFirmwareVersion() <= version && version <= MaxFirmwareVersion();
        ResetUpdateInfo();
    } else {
        // Without an interface, the device is treated as supported and error-free.
        FirmwareSupported = 1;
        HardwareError = 0;
    }
    ClearLinkedPrograms();
    OnAttach();
    if (Hid)
        SendTick();
    AttachHandled = 1;
}

bool TClassDevice::Accepts(platform::HidDevice& hid) {
    const int32_t version = FirmwareVersion;
    // MatchForCheckOut changes FirmwareVersion as a side effect. Accepts restores the value so
    // that probing leaves the device as it was.
    const bool accepted = MatchForCheckOut(hid);
    FirmwareVersion = version;
    return accepted;
}

bool TClassDevice::MatchForCheckOut(platform::HidDevice& hid) {
    FirmwareVersion = -1;
    if (MatchHidDevice(hid))
        return true;
    // A version of 0 marks a bootloader match for Attach. The value is reset to -1 if that match
    // fails too.
    FirmwareVersion = 0;
    if (FirmwareUpdateMethod() == 4 && IsBootloaderOfThisModel(hid))
        return true;
    FirmwareVersion = -1;
    return false;
}

bool TClassDevice::IsBootloaderOfThisModel(platform::HidDevice& hid) {
    const UsbIdentity& boot = featureBootloader();
    const auto& caps = hid.caps();
    if (hid.vendorId() != boot.vendorId || hid.productId() != boot.productId ||
        caps.usagePage != boot.usagePage || caps.usage != boot.usage ||
        caps.featureReportLength != BootloaderFeatureLength ||
        !contains(caps.featureReportIds, BootloaderCommandReport))
        return false;
    // The first byte carries the report id, and the rest starts at zero to take the answer.
    std::array<uint8_t, 5> identity{BootloaderIdentityReport};
    if (!hid.getFeature(identity) || identity[0] != BootloaderIdentityReport)
        return false;
    // Bytes 1–2 carry the product id and bytes 3–4 the vendor id, both little-endian.
    return (identity[1] | identity[2] << 8) == ProductId &&
           (identity[3] | identity[4] << 8) == VendorId;
}

int TClassDevice::SelectProfile(int index) {
    const int mapped = MapProfileIndex(index);
    // A mapped index outside 0..4 leaves the shown profile unchanged. The call still answers the
    // current one.
    if (mapped >= 0 && mapped < ProfileCount) {
        ShownProfile = mapped;
        ShowProfile(mapped);
    }
    return ShownProfile;
}

void TClassDevice::ShowPage(int index) {
    const int mapped = MapPageIndex(index);
    if (mapped < 0)
        return;
    // The request is kept even when the page does not exist or is not built yet. Only a built page
    // becomes CurrentPage and triggers OnPageShown.
    RequestedPage = mapped;
    if (mapped >= PageCount || !Pages[size_t(mapped)])
        return;
    Pages[size_t(mapped)]->BringToFront();
    CurrentPage = mapped;
    OnPageShown(mapped);
}

void TClassDevice::HidePages() {
    for (const auto& page : Pages)
        if (page)
            page->hide();
}

void TClassDevice::FreePages() {
    for (auto& page : Pages)
        page.reset();
}

void TClassDevice::ClearPagePointerState() {
    for (const auto& page : Pages)
        if (page)
            page->ResetHover();
}

void TClassDevice::ClearLinkedPrograms() {
    for (auto& path : LinkedProgram)
        path.fill(u'\0');
}

int TClassDevice::PageTabTextIndex(int page) {
    const auto table = GetPageTable();
    // Pages outside the table give -1, and so do the caption rows below.
    return page >= 0 && size_t(page) < table.size() ? table[size_t(page)].tabTextRow : -1;
}

int TClassDevice::PageCaptionTextIndex(int page) {
    const auto table = GetPageTable();
    return page >= 0 && size_t(page) < table.size() ? table[size_t(page)].captionTextRow : -1;
}

} // namespace kovrant
