#pragma once

#include "sim/VendorHidEmulator.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kovrant::sim {

// The RV31 mouse's firmware as the host sees it over its vendor collection: five
// profiles, each a 59-byte settings block (all five travel together in feature 0x43,
// behind the active profile and its complement) and eight 256-byte button pages
// (feature 0x41 addresses a page, each get of 0x42 answers it and moves on, a set of
// 0x42 writes one). Writes of 0x42 and 0x43 leave the mouse busy; feature 0x40 answers
// 0 while it is. Commands arrive as output report 4: 1 answers the status report, 2 and
// 7 (start and end of a write) and any other code are echoed. Reports the host only
// writes (0x20, 0x3F, 0x41) read back what was written. The mouse's own buttons change
// DPI level, report rate and profile in its memory and announce it with a status report.
//
// The accessors copy under the device lock; call them from tests, never from a handler.
class Rv31Emulator : public VendorHidEmulator {
public:
    static constexpr uint8_t IoReportId = 4;
    static constexpr uint8_t PreviewReport = 0x20;
    static constexpr uint8_t TickReport = 0x3F;
    static constexpr uint8_t ReadyReport = 0x40;
    static constexpr uint8_t PageAddressReport = 0x41;
    static constexpr uint8_t PageReport = 0x42;
    static constexpr uint8_t BlockReport = 0x43;

    static constexpr uint8_t StatusCommand = 1;
    static constexpr uint8_t BeginWriteCommand = 2;
    static constexpr uint8_t EndWriteCommand = 7;

    static constexpr int Profiles = 5;
    static constexpr int PagesPerProfile = 8;
    static constexpr size_t SettingsBytes = 59;
    static constexpr size_t BlockBytes = 2 + Profiles * SettingsBytes; // 297
    static constexpr size_t PageBytes = 256;       // 254-byte function record + checksum
    static constexpr size_t PageReportBytes = 258; // data bytes of feature 0x42
    // The memory image: the block, then every page, profile by profile.
    static constexpr size_t MemoryBytes = BlockBytes + Profiles * PagesPerProfile * PageBytes;
    static constexpr uint16_t ChecksumSeed = 0x4AB3;
    // A not-ready count that never runs out: the write is never acknowledged.
    static constexpr int NeverReady = -1;

    using Settings = std::array<uint8_t, SettingsBytes>;
    using Block = std::array<uint8_t, BlockBytes>;
    using Page = std::array<uint8_t, PageBytes>;
    using DpiTable = std::array<uint16_t, 9>;

    // The fields of a status report (input report 4, first data byte 1).
    struct Status {
        uint8_t reportRate = 1;
        uint8_t dpiLevel = 0;
        DpiTable dpiTable{};
        uint8_t activeProfile = 0;
    };

    // As the catalogue lists the mouse: identity and feature reports of model "RV31".
    Rv31Emulator();
    explicit Rv31Emulator(SimModel model);

    // 16-bit sum from ChecksumSeed over the bytes, as every checksum of the mouse is.
    static uint16_t checksum(std::span<const uint8_t> bytes);
    // The factory memory: default settings in every profile, the default buttons on
    // every page set, checksums right, profile 0 active.
    static Settings factorySettings();
    static std::array<Page, PagesPerProfile> factoryPages();
    // Stores the checksum of bytes 0..56 in 57..58 / of bytes 0..253 in 254..255.
    static void sealSettings(std::span<uint8_t, SettingsBytes> settings);
    static void sealPage(std::span<uint8_t, PageBytes> page);
    static DpiTable builtInDpiTable();

    // Memory, raw: nothing is sealed or checked on the way in.
    Block block() const;
    void setBlock(const Block& block);
    Settings settings(int profile) const;
    void setSettings(int profile, const Settings& settings);
    Page page(int profile, int page) const;
    void setPage(int profile, int page, const Page& content);
    // Byte 0 of the block; setActiveProfileBytes writes byte 0 and byte 1 as given, so a
    // broken pair can be planted.
    uint8_t activeProfile() const;
    void setActiveProfileBytes(uint8_t profile, uint8_t complement);
    void factoryReset();

    // The DPI table the status report carries (the built-in one until set).
    void setDpiTable(const DpiTable& table);

    // Polls of feature 0x40 answering "not ready" after every write of 0x42 or 0x43
    // (0 by default; NeverReady for a mouse that stops acknowledging).
    void setNotReadyPolls(int polls);
    // Only the next write of this page / of the block: polls instead of the usual count.
    void setNotReadyPollsOnce(int profile, int page, int polls);
    void setBlockNotReadyPollsOnce(int polls);
    // "Not ready" answers given so far.
    int notReadyAnswers() const;

    // The settings the mouse runs: the active profile's block, or the last preview.
    Settings liveSettings() const;
    // Bytes 57..58 of the last feature 0x20, or -1 when none came: 0x3232 preview, 0 commit.
    int lastPreviewMarker() const;
    // The last tick count of feature 0x3F, or -1 when none came.
    int64_t lastTick() const;

    // The mouse's own buttons: each changes the memory (active profile's block, checksum
    // resealed) and sends the status report that follows.
    void userSelectsDpiLevel(int level);
    void userSelectsReportRate(uint8_t code);
    void userSelectsProfile(int profile);
    // The status report the mouse would send now, and a status report with any fields
    // (values the firmware would never send included), sent without touching memory.
    Status currentStatus() const;
    void sendStatus(const Status& status);

    // One line per logged transfer, for sequence checks: "command 1", "get 43",
    // "set 41 p=0 page=0", "set 42 p=2 page=5", "set 43", "get 40", "set 20", "set 3F",
    // "input 01" (first data byte of an input report).
    static std::string describe(const SimTransfer& transfer);
    static std::vector<std::string> describe(const std::vector<SimTransfer>& transfers);

protected:
    int onGetFeature(std::span<uint8_t> report) override;
    int onSetFeature(std::span<const uint8_t> report) override;
    int onOutput(std::span<const uint8_t> report) override;
    std::vector<uint8_t> onMemoryImage() const override;
    bool onRestoreMemory(std::span<const uint8_t> image) override;

private:
    // Lock held for all below.
    void startBusy(int overridePolls);
    // The profile the mouse runs; a broken active-profile byte leaves it on the first.
    size_t runningProfile() const;
    std::span<uint8_t, SettingsBytes> settingsOf(size_t profile);
    std::span<const uint8_t, SettingsBytes> settingsOf(size_t profile) const;
    std::vector<uint8_t> statusReport(const Status& status) const;
    Status statusNow() const;

    Block block_{};
    std::array<std::array<Page, PagesPerProfile>, Profiles> pages_{};
    int readAddress_ = 0; // profile * 8 + page of the next get of 0x42
    DpiTable dpiTable_{};
    int notReadyPolls_ = 0;
    std::array<std::array<int, PagesPerProfile>, Profiles> pageOverride_{};
    int blockOverride_ = 0;
    static constexpr int NoOverride = -2;
    int busyPolls_ = 0; // NeverReady or polls left
    int notReadyAnswers_ = 0;
    Settings live_{};
    int lastPreviewMarker_ = -1;
    int64_t lastTick_ = -1;
};

} // namespace kovrant::sim
