/*
 * Reads and writes the keyboard's memory in pieces of at most pieceBytes, each carried by a
 * feature report. Every report starts with the six-byte header that addressed builds: the address
 * as a little-endian 32-bit value, then the piece length as 16 bits, then zeroed data bytes. A
 * read first sets the window report with the address and length, then gets the small or large
 * report and copies the data out from readDataOffset. A write puts the data after the header and
 * sets one of four report ids, chosen by area and by piece size. Every set goes through the shared
 * writer with a poll limit, and the first failure ends the call and records lastProblem.
 */
#include "KeyboardMemory.h"

#include "device/ReadyPolledWriter.h"
#include "device/TClassDevice.h"
#include "platform/storage/Checksum16.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kovrant::keyboard {

namespace {

// Unpadded lowercase hex for messages: 4096 becomes "0x1000".
QString hex(uint32_t value) {
    return QStringLiteral("0x%1").arg(value, 0, 16);
}

// With dataBytes 0 the report is only the header, as the window and unit reports use it. The
// length is cut to 16 bits.
std::vector<uint8_t> addressed(uint32_t address, size_t length, size_t dataBytes) {
    std::vector<uint8_t> report(KeyboardMemory::HeaderBytes + dataBytes, 0);
    storeLe32(std::span(report).first(4), address);
    storeLe16(std::span(report).subspan(4, 2), uint16_t(length));
    return report;
}

} // namespace

KeyboardMemory::KeyboardMemory(TClassDevice& device, ReadyPolledWriter& writer,
                               const KeyboardModel& model)
    : device_(device)
    , writer_(writer)
    , model_(model) {}

// A Done outcome means the writer's set succeeded, so the failure came from the transport and the
// device's reason is used. Otherwise the writer's reason is used. Always returns false, so callers
// can return its result directly.
bool KeyboardMemory::failed(const QString& what) {
    const QString why = writer_.lastOutcome() == DeviceOutcome::Done ? device_.LastTransferProblem()
                                                                     : writer_.lastProblem();
    problem_ = why.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, why);
    return false;
}

bool KeyboardMemory::read(uint32_t address, std::span<uint8_t> out) {
    std::vector<uint8_t> report;
    for (size_t done = 0; done < out.size();) {
        // With a pieceBytes of 116, a 300-byte read takes pieces of 116, 116 and 68.
        const size_t length = std::min(model_.pieceBytes, out.size() - done);
        // The sum is truncated to 32 bits, so an address near the top wraps to low memory.
        const auto at = uint32_t(address + done);
        const std::vector<uint8_t> window = addressed(at, length, 0);
        if (!writer_.write(WindowReport, window, WindowPolls))
            return failed(QStringLiteral("the read window at %1").arg(hex(at)));
        // The piece's length picks the report: up to smallReportData bytes use the small report,
        // anything longer uses the large one.
        const bool small = length <= model_.smallReportData;
        const uint8_t id = small ? SmallReport : LargeReport;
        // The buffer is resized for every piece because consecutive pieces may use reports of
        // different sizes.
        report.assign(HeaderBytes + (small ? model_.smallReportData : model_.largeReportData), 0);
        if (!device_.GetFeatureReport(id, report.data(), uint16_t(report.size()))) {
            return failed(QStringLiteral("the read of %1 bytes at %2").arg(length).arg(hex(at)));
        }
        std::memcpy(out.data() + done, report.data() + model_.readDataOffset, length);
        done += length;
    }
    return true;
}

// The header carries a length of 0 and no data bytes follow.
bool KeyboardMemory::announceUnit(uint32_t address) {
    const std::vector<uint8_t> report = addressed(address, 0, 0);
    if (!writer_.write(UnitReport, report, UnitPolls))
        return failed(QStringLiteral("the unit at %1").arg(hex(address)));
    return true;
}

bool KeyboardMemory::write(uint32_t address, std::span<const uint8_t> data, Area area) {
    for (size_t done = 0; done < data.size();) {
        const size_t length = std::min(model_.pieceBytes, data.size() - done);
        const auto at = uint32_t(address + done);
        const bool small = length <= model_.smallReportData;
        // The report is padded to the chosen report's full data size, and the bytes after the
        // piece stay zero.
        std::vector<uint8_t> report =
            addressed(at, length, small ? model_.smallReportData : model_.largeReportData);
        std::memcpy(report.data() + HeaderBytes, data.data() + done, length);
        // Settings pieces use 0x45 or 0x43 and key pages use 0x44 or 0x42. The small-or-large rule
        // is the one read uses.
        const uint8_t id = area == Area::Settings
                               ? (small ? SmallSettingsReport : LargeSettingsReport)
                               : (small ? SmallReport : LargeReport);
        if (!writer_.write(id, report, WritePolls))
            return failed(QStringLiteral("the write of %1 bytes at %2").arg(length).arg(hex(at)));
        done += length;
    }
    return true;
}

} // namespace kovrant::keyboard
