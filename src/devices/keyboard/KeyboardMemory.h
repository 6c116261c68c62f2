#pragma once

#include "KeyboardModel.h"

#include <QString>

#include <cstdint>
#include <span>

namespace kovrant {

class ReadyPolledWriter;
class TClassDevice;

namespace keyboard {

// The keyboard's memory behind feature reports: a read window (0x40) fetched through
// 0x44 or the large 0x42, writes in pieces through 0x45 / 0x43 (settings, colours, the
// active-profile word) or 0x44 / 0x42 (key pages), each 4096-byte unit announced with
// 0x46 first. Every set waits for the ready byte through the device's one writer.
class KeyboardMemory {
public:
    enum class Area { Settings, KeyPages };

    static constexpr uint8_t WindowReport = 0x40;
    static constexpr uint8_t LargeReport = 0x42;
    static constexpr uint8_t LargeSettingsReport = 0x43;
    static constexpr uint8_t SmallReport = 0x44;
    static constexpr uint8_t SmallSettingsReport = 0x45;
    static constexpr uint8_t UnitReport = 0x46;
    static constexpr uint8_t ReadyReport = 0x16;
    static constexpr size_t HeaderBytes = 6; // address (32 bits), length (16 bits)
    static constexpr size_t UnitBytes = 4096;
    static constexpr int WindowPolls = 500;
    static constexpr int UnitPolls = 2000;
    static constexpr int WritePolls = 5000;

    KeyboardMemory(TClassDevice& device, ReadyPolledWriter& writer, const KeyboardModel& model);

    // Fills out from address on; false at the first piece that failed.
    bool read(uint32_t address, std::span<uint8_t> out);
    // Announces the 4096-byte unit at address for writing.
    bool announceUnit(uint32_t address);
    bool write(uint32_t address, std::span<const uint8_t> data, Area area);

    // What the last failed call was doing, for the user ("the read of 116 bytes at
    // 0x10000"), with the transport's or the writer's reason.
    const QString& lastProblem() const { return problem_; }

private:
    bool failed(const QString& what);

    TClassDevice& device_;
    ReadyPolledWriter& writer_;
    const KeyboardModel& model_;
    QString problem_;
};

} // namespace keyboard
} // namespace kovrant
