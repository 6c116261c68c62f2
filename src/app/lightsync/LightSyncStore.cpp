/*
 * Keeps the light-sync record in two copies: a saved one that mirrors the file, and a working one
 * for edits. The storage helpers move the saved copy between memory and the file. LoadLightSync
 * must run before either copy means anything. When the file gives no usable record, it falls back
 * to a default record. SaveLightSync writes only the saved copy, so edits in the working copy
 * reach the file only after setSaved copies them over.
 */
#include "LightSyncStore.h"

#include "platform/storage/CheckedFile.h"
#include "platform/storage/WholeFile.h"

namespace kovrant {

LightSyncStore::LightSyncStore(QString filePath)
    : path_(std::move(filePath)) {}

namespace {

// The span borrows the QByteArray's storage, so it is only valid while the caller's array lives.
std::optional<LightSyncRecord> recordOf(const QByteArray& bytes) {
    return LightSyncRecord::fromFile(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

} // namespace

void LightSyncStore::LoadLightSync() {
    const storage::CheckedLoad loaded = storage::loadCheckedFile(
        path_, LightSyncRecord::FileBytes,
        [](const QByteArray& bytes) { return recordOf(bytes).has_value(); },
        storage::StoreAccess::ReadWrite);
    // Recorded on every load, so a file left alone by one load is protected until a later load
    // reads or replaces it.
    fileLeftAlone_ = loaded.leftAlone();
    if (loaded.bytes) {
        // The dereference relies on these bytes having passed the validator above, which accepts
        // only bytes recordOf can parse.
        saved_ = *recordOf(*loaded.bytes);
    } else {
        ResetLightSync();
        // Defaults reach the disk only when the loader asks for the file to be replaced; otherwise
        // they stay in memory.
        if (loaded.replace)
            SaveLightSync();
    }
    working_ = saved_;
    if (loaded.problem && onFileProblem)
        onFileProblem(*loaded.problem);
}

bool LightSyncStore::SaveLightSync() const {
    if (fileLeftAlone_)
        return false;
    // Serialises saved_, not working_; an unsaved edit in the working copy is never written here.
    const auto bytes = saved_.toFile();
    return storage::writeWhole(
        path_, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

void LightSyncStore::ResetLightSync() {
    saved_ = LightSyncRecord{};
}

} // namespace kovrant
