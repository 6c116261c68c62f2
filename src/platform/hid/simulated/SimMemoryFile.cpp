#include "SimMemoryFile.h"

#include "platform/storage/WholeFile.h"
#include "sim/SimDevice.h"

#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace kovrant::platform {

namespace {

// Header: magic and format (8 bytes), model name padded with zeros (16), image size (4),
// CRC-32 of the image (4); then the image.
constexpr char Magic[8] = {'K', 'O', 'V', 'S', 'I', 'M', 'M', 1};
constexpr qsizetype ModelOffset = 8;
constexpr qsizetype ModelBytes = 16;
constexpr qsizetype SizeOffset = 24;
constexpr qsizetype CrcOffset = 28;
constexpr qsizetype HeaderBytes = 32;
// Far beyond any emulator's memory: a larger file is not read at all.
constexpr qint64 LargestFile = 16 * 1024 * 1024;

uint32_t crc32(std::span<const uint8_t> bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

std::span<const uint8_t> asBytes(const QByteArray& data, qsizetype from = 0) {
    return {reinterpret_cast<const uint8_t*>(data.constData()) + from, size_t(data.size() - from)};
}

QByteArray encode(const QString& model, std::span<const uint8_t> image) {
    QByteArray file(HeaderBytes, '\0');
    std::memcpy(file.data(), Magic, sizeof Magic);
    const QByteArray name = model.toLatin1().left(ModelBytes);
    std::memcpy(file.data() + ModelOffset, name.constData(), size_t(name.size()));
    qToLittleEndian(uint32_t(image.size()), file.data() + SizeOffset);
    qToLittleEndian(crc32(image), file.data() + CrcOffset);
    file.append(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    return file;
}

// The image a file holds when it is the memory of model, size bytes long; otherwise why not.
std::optional<std::vector<uint8_t>> decode(const QByteArray& file, const QString& model,
                                           size_t size, QString& problem) {
    if (file.size() < HeaderBytes || std::memcmp(file.constData(), Magic, sizeof Magic) != 0) {
        problem = QStringLiteral("is not an emulator memory file");
        return std::nullopt;
    }
    // The name ends at its first zero byte.
    const QString owner = QString::fromLatin1(file.mid(ModelOffset, ModelBytes).constData());
    if (owner != model) {
        problem = QStringLiteral("holds the memory of the %1").arg(owner);
        return std::nullopt;
    }
    const uint32_t stated = qFromLittleEndian<uint32_t>(file.constData() + SizeOffset);
    if (stated != size) {
        problem = QStringLiteral("holds %1 bytes of memory, the %2 keeps %3")
                      .arg(stated)
                      .arg(model)
                      .arg(size);
        return std::nullopt;
    }
    const std::span<const uint8_t> image = asBytes(file, HeaderBytes);
    if (image.size() != size) {
        problem = QStringLiteral("is damaged: %1 bytes long where %2 belong")
                      .arg(file.size())
                      .arg(HeaderBytes + qsizetype(size));
        return std::nullopt;
    }
    if (qFromLittleEndian<uint32_t>(file.constData() + CrcOffset) != crc32(image)) {
        problem = QStringLiteral("is damaged: its checksum does not match");
        return std::nullopt;
    }
    return std::vector<uint8_t>(image.begin(), image.end());
}

} // namespace

SimMemoryFile::SimMemoryFile(sim::SimDevice& device, const QString& folder, Report report)
    : device_(device)
    , path_(QFileInfo(folder + u'/' + model() + QStringLiteral(".bin")).absoluteFilePath())
    , report_(std::move(report)) {
    load();
    device_.setMemoryListener([this] { save(); });
}

SimMemoryFile::~SimMemoryFile() {
    device_.setMemoryListener({});
}

QString SimMemoryFile::model() const {
    return QString::fromStdString(device_.identity().model);
}

void SimMemoryFile::load() {
    const QFileInfo info(path_);
    if (!info.exists())
        return; // a first run: factory memory, and the file comes with the first change
    const auto refuse = [&](const QString& problem) {
        report_(QStringLiteral("emulator memory '%1' %2; the %3 starts from factory memory")
                    .arg(path_, problem, model()));
    };
    if (info.size() > LargestFile)
        return refuse(QStringLiteral("is not an emulator memory file"));
    const std::optional<QByteArray> file = storage::readAtMost(path_, LargestFile);
    if (!file)
        return refuse(QStringLiteral("cannot be read"));
    QString problem;
    const auto image = decode(*file, model(), device_.memoryImage().size(), problem);
    if (!image)
        return refuse(problem);
    device_.restoreMemory(*image);
}

void SimMemoryFile::save() {
    std::lock_guard lock(saving_);
    // The image now, not the one that triggered the call: of two saves racing, the later
    // one writes the later memory.
    const std::vector<uint8_t> image = device_.memoryImage();
    const bool saved = storage::writeWhole(path_, encode(model(), image));
    if (!saved && !failing_)
        report_(QStringLiteral("cannot save the %1's memory to '%2'; its changes last only "
                               "until the program ends")
                    .arg(model(), path_));
    failing_ = !saved;
}

} // namespace kovrant::platform
