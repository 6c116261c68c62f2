#include "LightSyncStore.h"

#include "storage/WholeFile.h"

namespace kovrant {

LightSyncStore::LightSyncStore(QString filePath)
    : path_(std::move(filePath)) {}

void LightSyncStore::LoadLightSync() {
    const auto bytes = storage::readExactly(path_, LightSyncRecord::FileBytes);
    const auto record =
        bytes ? LightSyncRecord::fromFile(
                    std::span(reinterpret_cast<const uint8_t*>(bytes->constData()), bytes->size()))
              : std::nullopt;
    if (record) {
        saved_ = *record;
    } else {
        ResetLightSync();
        SaveLightSync();
    }
    working_ = saved_;
}

bool LightSyncStore::SaveLightSync() const {
    const auto bytes = saved_.toFile();
    return storage::writeWhole(
        path_, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

void LightSyncStore::ResetLightSync() {
    saved_ = LightSyncRecord{};
}

} // namespace kovrant
