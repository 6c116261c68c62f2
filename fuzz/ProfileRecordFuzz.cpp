// Reads arbitrary bytes as a stored profile and as a model's configuration file. The
// model is the first of those small enough to fuzz whole whose record holds the input
// (the last one otherwise). The input is read once as it stands (size and checksum must
// hold) and once laid over a record with its checksum stamped, so that reading goes past
// the checksum. Besides the sanitizers, it checks what callers rely on: a record is taken
// exactly when it is valid, its texts end within their fields, export and import give it
// back unchanged, and the active profile is always one of the five.
#include "FuzzFolder.h"
#include "FuzzRequire.h"
#include "device/ProfileStore.h"
#include "platform/storage/Checksum16.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using kovrant::ProfileFormat;
using kovrant::ProfileStore;
using kovrant::fuzz::FuzzFolder;
using kovrant::fuzz::require;

// By record size.
constexpr const char* Models[] = {"ZAROMO", "RV97", "RV31"};

const ProfileFormat& formatFor(size_t size) {
    const auto* holding = std::find_if(std::begin(Models), std::end(Models) - 1, [&](auto model) {
        return size <= kovrant::findProfileFormat(model)->recordSize;
    });
    return *kovrant::findProfileFormat(*holding);
}

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

void checkTexts(const ProfileStore& store, int profile) {
    require(store.profileName(profile).size() <= qsizetype(ProfileStore::NameBytes / 2));
    require(store.linkedProgram(profile).size() <= ProfileStore::LinkedProgramUnits);
}

void loadAsStored(ProfileStore& store, std::span<const uint8_t> file) {
    FuzzFolder::instance().write(fileName(store.profilePath(0)), file);
    require(store.load(0) == store.isValidRecord(file));
    require(!store.hasUnsavedChanges(0));
    checkTexts(store, 0);
}

void loadStamped(ProfileStore& store, std::span<const uint8_t> file) {
    const ProfileFormat& format = store.format();
    std::vector<uint8_t> record(format.recordSize, 0);
    std::copy_n(file.begin(), std::min(file.size(), record.size() - 2), record.begin());
    const size_t body = record.size() - 2;
    kovrant::storeLe16(std::span(record).subspan(body),
                       kovrant::checksum16(format.recordSeed, std::span(record).first(body)));
    FuzzFolder::instance().write(fileName(store.profilePath(0)), record);
    require(store.load(0));
    require(std::ranges::equal(store.record(0), record));
    checkTexts(store, 0);

    const QString exported = FuzzFolder::instance().path(QStringLiteral("exported"));
    require(store.transferProfileFile(false, 0, exported));
    require(store.transferProfileFile(true, 1, exported));
    require(std::ranges::equal(store.record(1), record));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    ProfileStore store(formatFor(size), FuzzFolder::instance().path(QString()), {});
    loadAsStored(store, file);
    loadStamped(store, file);

    FuzzFolder::instance().write(fileName(store.configPath()), file);
    const int active = store.loadActiveProfile();
    require(active >= 0 && active < ProfileStore::ProfileCount);
    return 0;
}
