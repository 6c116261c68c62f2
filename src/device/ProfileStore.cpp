/*
 * Keeps all five profile records of one model in a single buffer and maps them to files in the
 * config folder. It also tracks what must still be saved. load and save go through forProfiles,
 * where a negative index means every profile. Each successful load or save refreshes a per-profile
 * digest, and hasUnsavedChanges compares the current contents against that digest. leftAlone_ is
 * set by load and stops save from overwriting a file that could not be read. Problems found on
 * load go to onFileProblem, while failed saves leave their text in saveProblem_.
 */
#include "ProfileStore.h"

#include "platform/storage/CheckedFile.h"
#include "platform/storage/Checksum16.h"
#include "platform/storage/IniFile.h"
#include "platform/storage/WholeFile.h"

#include <QFile>
#include <QHashFunctions>

#include <algorithm>
#include <cstring>

namespace kovrant {

namespace {

const QString SettingSection = QStringLiteral("Setting");
const QString ActiveProfileKey = QStringLiteral("ActiveProfile");

bool validProfile(int profile) {
    return profile >= 0 && profile < ProfileStore::ProfileCount;
}

QByteArray asBytes(std::span<const uint8_t> record) {
    return QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
}

std::span<const uint8_t> asSpan(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
}

// Reads little-endian UTF-16 units until a zero unit or the end of the field, and drops an odd
// trailing byte. A field with no terminator yields its full length.
std::u16string utf16Field(std::span<const uint8_t> bytes) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

} // namespace

ProfileStore::ProfileStore(const ProfileFormat& format, QString configFolder,
                           DefaultBuilder defaults)
    : format_(format)
    , folder_(std::move(configFolder))
    , defaults_(std::move(defaults))
    , records_(format.recordSize * ProfileCount, 0) {
    // A trailing slash is added so that file names can be appended directly.
    if (!folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
    // Digests of the all-zero records count as saved, so a fresh store reports no changes until
    // something edits it.
    for (int p = 0; p < ProfileCount; ++p)
        markSaved(p);
}

std::span<uint8_t> ProfileStore::record(int profile) {
    // Out-of-range indices are clamped to profile 0 or 4, so an index of 7 reads profile 4 and
    // never runs past the buffer.
    return std::span(records_).subspan(
        size_t(std::clamp(profile, 0, ProfileCount - 1)) * format_.recordSize, format_.recordSize);
}

std::span<const uint8_t> ProfileStore::record(int profile) const {
    return const_cast<ProfileStore*>(this)->record(profile);
}

QString ProfileStore::profilePath(int profile) const {
    // Files are numbered from one: profile 0 of RV31 is "Default1.RV31" in the folder.
    return folder_ +
           QStringLiteral("Default%1%2").arg(profile + 1).arg(QLatin1String(format_.extension));
}

QString ProfileStore::configPath() const {
    return folder_ + QLatin1String(format_.configFileName);
}

int ProfileStore::loadActiveProfile() const {
    const int stored = storage::IniFile(configPath()).readInt(SettingSection, ActiveProfileKey, 0);
    return validProfile(stored) ? stored : 0;
}

bool ProfileStore::saveActiveProfile(int profile) {
    if (!validProfile(profile))
        return false;
    storage::IniFile config(configPath());
    // The flag is what makes hasUnsavedChanges(-1) report a failed write, and a later successful
    // call clears it.
    activeProfileUnsaved_ = !config.writeInt(SettingSection, ActiveProfileKey, profile);
    if (activeProfileUnsaved_)
        saveProblem_ = QStringLiteral("'%1': %2").arg(configPath(), config.problem());
    return !activeProfileUnsaved_;
}

template <typename Fn>
bool ProfileStore::forProfiles(int profile, Fn&& fn) {
    // A negative index selects every profile. Any index of 5 or more selects none and answers
    // false.
    if (profile >= ProfileCount)
        return false;
    bool all = true;
    // fn(p) is evaluated before the && so that every profile is processed even after one fails.
    for (int p = profile < 0 ? 0 : profile; p < (profile < 0 ? ProfileCount : profile + 1); ++p)
        all = fn(p) && all;
    return all;
}

bool ProfileStore::load(int profile) {
    const auto valid = [this](const QByteArray& bytes) { return isValidRecord(asSpan(bytes)); };
    return forProfiles(profile, [this, &valid](int p) {
        const storage::CheckedLoad loaded = storage::loadCheckedFile(
            profilePath(p), qint64(format_.recordSize), valid, storage::StoreAccess::ReadWrite);
        // Only a file of exactly recordSize bytes that passes isValidRecord arrives here as bytes.
        // Anything else falls back to the defaults.
        if (loaded.bytes) {
            std::memcpy(record(p).data(), loaded.bytes->constData(), format_.recordSize);
        } else {
            setDefaults(p);
            // The defaults are written back only when the loader reports that the file may be
            // replaced. A file left alone keeps the defaults in memory only.
            if (loaded.replace)
                save(p);
        }
        // After this call the record, whether loaded or defaulted, counts as saved.
        markSaved(p);
        leftAlone_[size_t(p)] = loaded.leftAlone();
        if (loaded.problem && onFileProblem)
            onFileProblem(*loaded.problem);
        return loaded.bytes.has_value();
    });
}

bool ProfileStore::save(int profile) {
    return forProfiles(profile, [this](int p) {
        // The checksum is stamped even when the file is then refused, so the record in memory
        // stays consistent.
        updateChecksum(p);
        if (leftAlone_[size_t(p)]) {
            saveProblem_ = QStringLiteral("'%1': it could not be read; it is left as it is")
                               .arg(profilePath(p));
            return false;
        }
        if (!storage::writeWhole(profilePath(p), asBytes(record(p)))) {
            saveProblem_ = QStringLiteral("'%1': it could not be written").arg(profilePath(p));
            return false;
        }
        // The digest is refreshed only after a successful write, so a failed save keeps the
        // changes marked as unsaved.
        markSaved(p);
        return true;
    });
}

ProfileStore::Digest ProfileStore::contentDigest(int profile) const {
    // The checksum, stamped only on save, does not count. Two seeds make the digest 128
    // bits wide, so an edit that hashes like the saved record is out of reach.
    const std::span<const uint8_t> content = record(profile).first(format_.recordSize - 2);
    return {qHashBits(content.data(), content.size(), 0),
            qHashBits(content.data(), content.size(), 0x9E3779B9)};
}

void ProfileStore::markSaved(int profile) {
    savedDigests_[size_t(profile)] = contentDigest(profile);
}

bool ProfileStore::hasUnsavedChanges(int profile) const {
    if (profile >= ProfileCount)
        return false;
    // The active-profile flag counts only when all profiles are asked about.
    if (profile < 0 && activeProfileUnsaved_)
        return true;
    for (int p = profile < 0 ? 0 : profile; p < (profile < 0 ? ProfileCount : profile + 1); ++p)
        if (contentDigest(p) != savedDigests_[size_t(p)])
            return true;
    return false;
}

void ProfileStore::setDefaults(int profile) {
    forProfiles(profile, [this](int p) {
        const std::span<uint8_t> target = record(p);
        // Zero-filling first means a builder writes only its non-zero fields. It also gives every
        // text field its terminator.
        std::fill(target.begin(), target.end(), 0);
        if (defaults_)
            defaults_(p, target);
        else
            fillGenericDefaults(p, target);
        updateChecksum(p);
        return true;
    });
}

void ProfileStore::updateChecksum(int profile) {
    const std::span<uint8_t> target = record(profile);
    const size_t body = format_.recordSize - 2;
    // The last two bytes hold a 16-bit little-endian checksum of all preceding bytes, seeded with
    // the model's record seed.
    storeLe16(target.subspan(body), checksum16(format_.recordSeed, target.first(body)));
}

bool ProfileStore::isValidRecord(std::span<const uint8_t> bytes) const {
    if (bytes.size() != format_.recordSize)
        return false;
    const size_t body = format_.recordSize - 2;
    // The file's own checksum is recomputed and compared. This also rejects another model's file
    // that happens to have the same size.
    return loadLe16(bytes.subspan(body)) == checksum16(format_.recordSeed, bytes.first(body));
}

bool ProfileStore::isForeignProfilePath(const QString& path) const {
    // The path is compared as a string only, so a differently spelled path to the same file counts
    // as foreign.
    for (int p = 0; p < ProfileCount; ++p)
        if (path == profilePath(p))
            return false;
    return true;
}

bool ProfileStore::transferProfileFile(bool import, int profile, const QString& path) {
    if (!validProfile(profile))
        return false;
    if (!import) {
        // An export stamps the checksum first, so the file written out validates on import.
        updateChecksum(profile);
        return storage::writeWhole(path, asBytes(record(profile)));
    }
    const auto bytes = storage::readExactly(path, qint64(format_.recordSize));
    // A failed read, a wrong size or a bad checksum all leave the record untouched.
    if (!bytes || !isValidRecord(asSpan(*bytes)))
        return false;
    // The digest is not refreshed, so an imported profile shows as unsaved until save is called.
    std::memcpy(record(profile).data(), bytes->constData(), format_.recordSize);
    return true;
}

void ProfileStore::deleteStoredData() const {
    // Removal results are ignored, and files that do not exist are simply skipped.
    QFile::remove(configPath());
    for (int p = 0; p < ProfileCount; ++p)
        QFile::remove(profilePath(p));
}

QString ProfileStore::profileName(int profile) const {
    const std::u16string name = utf16Field(record(profile).subspan(NameOffset, NameBytes));
    return QString::fromUtf16(name.data(), qsizetype(name.size()));
}

std::u16string ProfileStore::linkedProgram(int profile) const {
    return utf16Field(record(profile).subspan(LinkedProgramOffset, LinkedProgramBytes));
}

void ProfileStore::fillGenericDefaults(int profile, std::span<uint8_t> target) {
    const QString name = QStringLiteral("PROFILE%1").arg(profile + 1);
    // Each character becomes one little-endian UTF-16 unit. "PROFILE1" fills 16 of the 42 name
    // bytes, and its terminator relies on the target having been zeroed beforehand.
    for (qsizetype i = 0; i < name.size(); ++i)
        storeLe16(target.subspan(NameOffset + 2 * size_t(i)), name[i].unicode());
}

} // namespace kovrant
