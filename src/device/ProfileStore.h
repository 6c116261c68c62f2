#pragma once

#include "ProfileFormat.h"
#include "platform/storage/StoredFileProblem.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kovrant {

// The five profiles of one model on disk, one checksummed binary file each, and the
// model's configuration file with the active profile. Every record starts with the
// profile name (42 bytes of UTF-16) and the linked program path (1042 bytes of UTF-16)
// and ends with the record checksum; the model fills the rest through its default builder.
class ProfileStore {
public:
    static constexpr int ProfileCount = 5;
    static constexpr size_t NameOffset = 0;
    static constexpr size_t NameBytes = 42;
    static constexpr size_t LinkedProgramOffset = 42;
    static constexpr size_t LinkedProgramUnits = 521;
    static constexpr size_t LinkedProgramBytes = 2 * LinkedProgramUnits;
    static constexpr size_t ModelOffset = 1084;

    // Fills a whole record of profile 0..4 with the model's defaults; the store then
    // stamps the checksum.
    using DefaultBuilder = std::function<void(int profile, std::span<uint8_t> record)>;

    ProfileStore(const ProfileFormat& format, QString configFolder, DefaultBuilder defaults);

    const ProfileFormat& format() const { return format_; }
    std::span<uint8_t> record(int profile);
    std::span<const uint8_t> record(int profile) const;

    QString profilePath(int profile) const; // "Default<n><extension>", n = 1..5
    QString configPath() const;

    // The stored active profile; a missing file or key, or a value outside 0..4, gives 0.
    int loadActiveProfile() const;
    // Answers whether the file took it; one that did not leaves the store with unsaved
    // changes until a later save succeeds.
    bool saveActiveProfile(int profile);
    // Why the last save that failed did, in words for the user ("'…/Config_RV31.ini': it
    // is larger than 1 MiB and was not read whole; it is left as it is").
    const QString& saveProblem() const { return saveProblem_; }

    // Loads one profile (or all five for a negative index). A missing file, or a short,
    // long or damaged one once it is set aside, is replaced by the defaults, which are saved
    // at once; something that cannot be read is left alone and the defaults stand in for it.
    // Damage and unreadable files go to onFileProblem. Answers whether every requested file
    // was valid.
    bool load(int profile = -1);
    // Stamps the checksum and writes the profile (all five for a negative index) whole. A
    // file the last load could not read, and left alone, is not saved over: false.
    bool save(int profile = -1);
    // Rebuilds the profile (all five for a negative index) from the model's defaults.
    void setDefaults(int profile = -1);
    void updateChecksum(int profile);
    // Whether a record (all five for a negative index) differs from what was last loaded or
    // saved; the checksum, stamped only on save, does not count. For all five, an active
    // profile that could not be stored counts too.
    bool hasUnsavedChanges(int profile = -1) const;

    bool isForeignProfilePath(const QString& path) const;
    // Export writes the record to path; import replaces the record from a valid file of
    // this model and answers false, changing nothing, for any other file.
    bool transferProfileFile(bool import, int profile, const QString& path);
    void deleteStoredData() const;

    QString profileName(int profile) const;
    std::u16string linkedProgram(int profile) const;

    // A record image of this model: right size and checksum.
    bool isValidRecord(std::span<const uint8_t> bytes) const;
    // The generic part every model's defaults share: name "PROFILE<n>", empty path.
    static void fillGenericDefaults(int profile, std::span<uint8_t> record);

    storage::StoredFileReport onFileProblem;

private:
    template <typename Fn>
    bool forProfiles(int profile, Fn&& fn);

    using Digest = std::array<size_t, 2>;
    Digest contentDigest(int profile) const;
    void markSaved(int profile);

    const ProfileFormat& format_;
    QString folder_;
    DefaultBuilder defaults_;
    std::vector<uint8_t> records_;
    // A digest of each record as last loaded or saved, not a copy: a keyboard's five
    // records weigh 1.5 MB.
    std::array<Digest, ProfileCount> savedDigests_{};
    bool activeProfileUnsaved_ = false;
    std::array<bool, ProfileCount> leftAlone_{};
    QString saveProblem_;
};

} // namespace kovrant
