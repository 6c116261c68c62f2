#pragma once

#include "sim/keyboard/KeyboardEmulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kovrant::sim {

// A keyboard emulator and the host side of its wire, buffers laid out as on hidraw
// (report id first), memory reports sized by the keyboard's table.
template <class Emulator>
class KeyboardWire {
protected:
    template <class... Args>
    explicit KeyboardWire(Args&&... args)
        : kb(std::forward<Args>(args)...) {}

    static std::vector<uint8_t> header(uint32_t address, uint16_t length) {
        return {uint8_t(address),       uint8_t(address >> 8), uint8_t(address >> 16),
                uint8_t(address >> 24), uint8_t(length),       uint8_t(length >> 8)};
    }
    static uint16_t storedSum(std::span<const uint8_t> bytes, size_t at) {
        return uint16_t(bytes[at] | bytes[at + 1] << 8);
    }

    // A command as the host frames it: code, a 16-bit parameter (0), the payload's
    // length, the payload.
    int command(uint8_t code, std::vector<uint8_t> payload = {}) {
        std::vector<uint8_t> report(64, 0);
        report[0] = KeyboardEmulator::IoReportId;
        report[1] = code;
        report[4] = uint8_t(payload.size());
        std::copy(payload.begin(), payload.end(), report.begin() + 5);
        return kb.writeOutput(report);
    }
    std::optional<std::vector<uint8_t>> get(uint8_t id, size_t dataBytes) {
        std::vector<uint8_t> report(dataBytes + 1, 0);
        report[0] = id;
        if (kb.getFeature(report) != int(dataBytes + 1))
            return std::nullopt;
        return std::vector<uint8_t>(report.begin() + 1, report.end());
    }
    bool set(uint8_t id, std::vector<uint8_t> data, size_t dataBytes = 0) {
        data.resize(std::max(data.size(), dataBytes), 0);
        data.insert(data.begin(), id);
        return kb.setFeature(data) == int(data.size());
    }
    // Data bytes of the short (0x44, 0x45) and the long (0x42, 0x43) memory reports.
    size_t shortReportBytes() const {
        return KeyboardEmulator::MemoryHeaderBytes + kb.table().shortPieceBytes;
    }
    size_t longReportBytes() const {
        return KeyboardEmulator::MemoryHeaderBytes + kb.table().longPieceBytes;
    }
    // A memory read as the host makes it: the window, then the short or the long report.
    std::vector<uint8_t> read(uint32_t address, uint16_t length) {
        EXPECT_TRUE(set(KeyboardEmulator::ReadWindowReport, header(address, length)));
        const bool isShort = length <= kb.table().shortPieceBytes;
        const auto data =
            get(isShort ? KeyboardEmulator::ShortPageReport : KeyboardEmulator::LongPageReport,
                isShort ? shortReportBytes() : longReportBytes());
        if (!data)
            return {};
        return {data->begin(), data->begin() + length};
    }
    bool write(uint8_t report, uint32_t address, std::span<const uint8_t> bytes) {
        std::vector<uint8_t> data = header(address, uint16_t(bytes.size()));
        data.insert(data.end(), bytes.begin(), bytes.end());
        const bool isShort = report == KeyboardEmulator::ShortPageReport ||
                             report == KeyboardEmulator::ShortDataReport;
        return set(report, data, isShort ? shortReportBytes() : longReportBytes());
    }
    bool announce(uint32_t address) {
        return set(KeyboardEmulator::UnitReport, header(address, 0));
    }
    std::vector<uint8_t> polls(int n) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < n; ++i)
            bytes.push_back(
                get(KeyboardEmulator::ReadyReport, 1).value_or(std::vector<uint8_t>{0xEE})[0]);
        return bytes;
    }
    std::vector<std::vector<uint8_t>> inputs() {
        std::vector<std::vector<uint8_t>> reports;
        while (auto report = kb.takeInput())
            reports.push_back(*report);
        return reports;
    }

    Emulator kb;
};

} // namespace kovrant::sim
