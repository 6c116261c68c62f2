/*
 * Builds a device model from a traits row, which picks its USB identity and profile format, and
 * answers model queries from that row and from a profile store kept in the host's config folder.
 * Loading, saving and importing profiles each rebuild the LinkedProgram table from the records'
 * path fields. Read, write and save failures become the current operation's outcome, with the
 * model's name in the message.
 */
#include "TClassDeviceModel.h"

#include "DeviceHost.h"
#include "DeviceIdentities.h"
#include "platform/hid/HidDevice.h"

#include <algorithm>
#include <cstdlib>

namespace kovrant {

namespace {

constexpr uint16_t VendorReportLength = 64;

// Aborts instead of answering null, so the reference can be kept for the object's whole life.
const UsbIdentity& identityOf(const DeviceModelTraits& traits) {
    const UsbIdentity* identity = findIdentity(traits.identity);
    if (!identity)
        std::abort(); // a traits row naming no identity is a build mistake
    return *identity;
}

const ProfileFormat& formatOf(const DeviceModelTraits& traits) {
    const ProfileFormat* format = findProfileFormat(traits.profileFormat);
    if (!format)
        std::abort();
    return *format;
}

bool contains(const std::vector<uint8_t>& ids, uint8_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// The base is built before traits_ and identity_, so the identity is looked up once more for its
// ids. The problem callback holds host by reference, so host must outlive the store. The stored
// active profile also starts as the applied and shown one.
TClassDeviceModel::TClassDeviceModel(DeviceHost& host, const DeviceModelTraits& traits,
                                     ProfileStore::DefaultBuilder defaults)
    : TClassDevice(host, identityOf(traits).vendorId, identityOf(traits).productId)
    , traits_(traits)
    , identity_(identityOf(traits))
    , profiles_(formatOf(traits), host.configFolder(), std::move(defaults)) {
    profiles_.onFileProblem = [&host](const storage::StoredFileProblem& problem) {
        host.storedFileProblem(problem);
    };
    ActiveProfile = profiles_.loadActiveProfile();
    AppliedProfile = ActiveProfile;
    ShownProfile = ActiveProfile;
}

void TClassDeviceModel::OnAttach() {
    LoadProfiles();
    DataLoaded = 1;
}

// The base apply runs first and the save after it; a failed save marks the operation FileError
// through ProfilesSaved.
void TClassDeviceModel::Apply(bool makeActive) {
    TClassDevice::Apply(makeActive);
    SaveProfiles();
}

bool TClassDeviceModel::MatchesIdentity(const platform::HidDevice& hid) const {
    return hid.isPluggedIn() && hid.vendorId() == identity_.vendorId &&
           hid.productId() == identity_.productId && hid.caps().usagePage == identity_.usagePage &&
           hid.caps().usage == identity_.usage;
}

// Besides the identity, both report directions must be 64 bytes long and list the identity's
// report id, so an interface of the same identity with other report shapes is refused.
bool TClassDeviceModel::MatchHidDevice(platform::HidDevice& hid) {
    const auto& caps = hid.caps();
    return MatchesIdentity(hid) && caps.inputReportLength == VendorReportLength &&
           caps.outputReportLength == VendorReportLength &&
           contains(caps.inputReportIds, identity_.reportId) &&
           contains(caps.outputReportIds, identity_.reportId);
}

bool TClassDeviceModel::IsForeignProfilePath(const QString& path) {
    return profiles_.isForeignProfilePath(path);
}

// A negative profile means the shown one; only a successful import rebuilds the linked-program
// table, since the imported record brings its own path field.
bool TClassDeviceModel::TransferProfileFile(bool import, int profile, const QString& path) {
    const bool done =
        profiles_.transferProfileFile(import, profile < 0 ? ShownProfile : profile, path);
    if (done && import)
        RefreshLinkedPrograms();
    return done;
}

// outPath is cleared first, so an index at or above ProfileCount leaves it empty as well.
std::span<uint8_t> TClassDeviceModel::GetProfileRecord(int profile, std::span<uint8_t>* outPath) {
    if (outPath)
        *outPath = {};
    if (profile >= ProfileCount)
        return {};
    const std::span<uint8_t> record = profiles_.record(profile < 0 ? ShownProfile : profile);
    if (outPath)
        *outPath =
            record.subspan(ProfileStore::LinkedProgramOffset, ProfileStore::LinkedProgramBytes);
    return record.first(ProfileStore::NameBytes);
}

std::span<const PageTextRows> TClassDeviceModel::GetPageTable() {
    return traits_.basePages ? TClassDevice::GetPageTable() : traits_.pageTable;
}

void TClassDeviceModel::GetModelName(QString& out) {
    out = QString::fromUtf16(traits_.modelName);
}

bool TClassDeviceModel::ReadStopped(DeviceOutcome outcome, const QString& why) {
    return OperationFailed(outcome,
                           QStringLiteral("reading the %1 stopped: %2")
                               .arg(QString::fromUtf16(traits_.modelName), why),
                           false);
}

bool TClassDeviceModel::WriteStopped(DeviceOutcome outcome, const QString& why) {
    return OperationFailed(outcome,
                           QStringLiteral("writing the %1 stopped: %2")
                               .arg(QString::fromUtf16(traits_.modelName), why),
                           true);
}

// The answer of OperationFailed is dropped; saved comes back unchanged.
bool TClassDeviceModel::ProfilesSaved(bool saved) {
    if (!saved)
        OperationFailed(DeviceOutcome::FileError,
                        QStringLiteral("the %1's profiles could not be saved: %2")
                            .arg(QString::fromUtf16(traits_.modelName), profiles_.saveProblem()),
                        false);
    return saved;
}

const char* TClassDeviceModel::ProfileFileExtension() {
    return profiles_.format().extension;
}

void TClassDeviceModel::LoadProfiles() {
    profiles_.load();
    RefreshLinkedPrograms();
}

void TClassDeviceModel::SaveProfiles() {
    // The table is rebuilt whether or not the save succeeded.
    ProfilesSaved(profiles_.save());
    RefreshLinkedPrograms();
}

// Each path field is read as little-endian UTF-16, so bytes 0x41, 0x00 give u'A'; units 0 to 520
// take bytes 0 to 1041, and the last unit is then forced to zero so a full field still ends
// terminated.
void TClassDeviceModel::RefreshLinkedPrograms() {
    for (int p = 0; p < ProfileCount; ++p) {
        const std::span<const uint8_t> path = profiles_.record(p).subspan(
            ProfileStore::LinkedProgramOffset, ProfileStore::LinkedProgramBytes);
        auto& entry = LinkedProgram[size_t(p)];
        for (size_t i = 0; i < entry.size(); ++i)
            entry[i] = char16_t(path[2 * i] | path[2 * i + 1] << 8);
        entry.back() = u'\0';
    }
}

} // namespace kovrant
