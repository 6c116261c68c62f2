/*
 * Reads and writes a single exported macro: the 295 bytes of its assignment record, followed by a
 * little-endian checksum of them with seed 0x9999.
 */
#include "MacroFile.h"

#include "platform/storage/Checksum16.h"
#include "platform/storage/WholeFile.h"

namespace kovrant::macro {

namespace {

constexpr uint16_t Seed = 0x9999;

// A view of the array's own buffer, usable only while the array is neither resized nor destroyed.
std::span<uint8_t> bytesOf(QByteArray& data) {
    return {reinterpret_cast<uint8_t*>(data.data()), size_t(data.size())};
}

} // namespace

std::optional<AssignmentRecord> readMacroFile(const QString& path) {
    std::optional<QByteArray> data = storage::readExactly(path, MacroFileSize);
    if (!data)
        return std::nullopt;
    const std::span<uint8_t> bytes = bytesOf(*data);
    const auto record = bytes.first<AssignmentRecord::Size>();
    // The checksum sits right after the record, at bytes 295..296; a mismatch rejects the whole
    // file.
    if (checksum16(Seed, record) != loadLe16(bytes.subspan(AssignmentRecord::Size)))
        return std::nullopt;
    return AssignmentRecord::fromBytes(record);
}

bool writeMacroFile(const QString& path, const AssignmentRecord& record) {
    QByteArray data(MacroFileSize, '\0');
    const std::span<uint8_t> bytes = bytesOf(data);
    const auto recordBytes = bytes.first<AssignmentRecord::Size>();
    record.writeTo(recordBytes);
    storeLe16(bytes.subspan(AssignmentRecord::Size), checksum16(Seed, recordBytes));
    return storage::writeWhole(path, data);
}

} // namespace kovrant::macro
