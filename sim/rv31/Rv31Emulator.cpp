/*
 * Emulates the RV31 mouse's vendor firmware over a memory made of block_ (the active-profile byte,
 * its complement, then five 59-byte settings blocks) and pages_ (eight 256-byte pages per
 * profile). Feature handlers read and write that memory, and live_ tracks the settings the mouse
 * is running. A write of the block or of a page arms busyPolls_, which the ready report counts
 * down. Output commands queue input reports, and the memory image is the block followed by every
 * page. Public accessors take lockState(); the private helpers expect the lock to be held already.
 */
#include "Rv31Emulator.h"

#include "sim/SimCatalog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace kovrant::sim {

namespace {

// Settings checksum sits in bytes 57..58, so it covers bytes 0..56 of the 59-byte block.
constexpr size_t SettingsChecksumAt = 57;
// Page checksum sits in bytes 254..255, covering the 254-byte function record.
constexpr size_t PageChecksumAt = 254;
constexpr size_t RateByte = 0;
constexpr size_t LevelByte = 1;
// Status payload: code, rate, level, nine 16-bit DPI entries in bytes 3..20, byte 21 zero, active
// profile at 22, the rest zero.
constexpr size_t StatusBytes = 63;
constexpr uint8_t StatusCode = 1;
// 5 x 8 = 40 pages; readAddress_ wraps at this count.
constexpr int Pages = Rv31Emulator::Profiles * Rv31Emulator::PagesPerProfile;

// A function record as the button-function catalogue writes it: type, name row, repeat
// byte, item count, then the 16-bit items.
Rv31Emulator::Page functionPage(uint8_t type, uint8_t nameRow, uint8_t repeat, uint16_t item) {
    // Zero-filled, so every byte after the single item is 0 before sealing.
    Rv31Emulator::Page page{};
    page[0] = type;
    page[1] = nameRow;
    page[2] = repeat;
    page[3] = 1;
    // Items are little-endian: 0x2001 is stored as 01 20.
    page[4] = uint8_t(item & 0xFF);
    page[5] = uint8_t(item >> 8);
    Rv31Emulator::sealPage(page);
    return page;
}

// Sums bytes [0, at) and stores the sum little-endian at at and at+1; at+1 must lie inside bytes.
void putChecksum(std::span<uint8_t> bytes, size_t at) {
    const uint16_t sum = Rv31Emulator::checksum(bytes.first(at));
    bytes[at] = uint8_t(sum & 0xFF);
    bytes[at + 1] = uint8_t(sum >> 8);
}

bool validProfile(int profile) {
    return profile >= 0 && profile < Rv31Emulator::Profiles;
}
bool validPage(int page) {
    return page >= 0 && page < Rv31Emulator::PagesPerProfile;
}

} // namespace

// Dereferences the catalogue lookup for "RV31", so that row must exist.
Rv31Emulator::Rv31Emulator()
    : Rv31Emulator(*findSimModel("RV31")) {}

Rv31Emulator::Rv31Emulator(SimModel model)
    : VendorHidEmulator(std::move(model)) {
    // The override arrays start zeroed, and 0 would act as a real zero-poll override in startBusy;
    // filling them with NoOverride lets writes fall back to notReadyPolls_.
    for (auto& profile : pageOverride_)
        profile.fill(NoOverride);
    blockOverride_ = NoOverride;
    dpiTable_ = builtInDpiTable();
    factoryReset();
}

// 16-bit wrapping sum seeded with 0x4AB3: the bytes {1, 2} give 0x4AB6.
uint16_t Rv31Emulator::checksum(std::span<const uint8_t> bytes) {
    uint16_t sum = ChecksumSeed;
    for (uint8_t byte : bytes)
        sum = uint16_t(sum + byte);
    return sum;
}

void Rv31Emulator::sealSettings(std::span<uint8_t, SettingsBytes> settings) {
    putChecksum(settings, SettingsChecksumAt);
}

void Rv31Emulator::sealPage(std::span<uint8_t, PageBytes> page) {
    putChecksum(page, PageChecksumAt);
}

Rv31Emulator::DpiTable Rv31Emulator::builtInDpiTable() {
    return {200, 400, 800, 1200, 1600, 2400, 3200, 4000, 5000};
}

Rv31Emulator::Settings Rv31Emulator::factorySettings() {
    // Zero-initialised, so every byte not set below stays 0.
    Settings s{};
    // Report rate 1000 Hz, DPI level 1, static effect, speed 3, brightness 3, marquee down.
    const uint8_t head[] = {1, 1, 0x01, 3, 3, 1};
    std::copy(std::begin(head), std::end(head), s.begin());
    // Per level: enabled, DPI code, red, green, blue, spare.
    const uint8_t levels[6][6] = {{1, 2, 0xFF, 0x00, 0x00, 0}, {1, 4, 0xFF, 0x7F, 0x00, 0},
                                  {1, 6, 0x00, 0x00, 0xFF, 0}, {1, 8, 0x00, 0xFF, 0x00, 0},
                                  {1, 8, 0xFF, 0x00, 0xFF, 1}, {0, 8, 0xFF, 0xFF, 0x00, 0}};
    for (int j = 0; j < 6; ++j)
        std::copy(std::begin(levels[j]), std::end(levels[j]), s.begin() + 6 + 6 * j);
    s[42] = 0x00;
    s[43] = 0x0A;
    s[44] = 0x0A;
    s[47] = 20;   // smart-key delay
    s[48] = 0x08; // button 4 holds DPI Shift
    s[50] = 0xFF; // logo red
    s[53] = 0xFF; // side red
    // Sealed last, because the checksum covers every byte set above.
    sealSettings(s);
    return s;
}

std::array<Rv31Emulator::Page, Rv31Emulator::PagesPerProfile> Rv31Emulator::factoryPages() {
    return {
        functionPage(0, 13, 0, 0x2001),  // Left Click
        functionPage(0, 14, 0, 0x2002),  // Right Click
        functionPage(0, 15, 0, 0x2004),  // Middle Click
        functionPage(9, 173, 1, 0x300A), // DPI Shift
        functionPage(7, 47, 0, 0x1223),  // www Home
        functionPage(9, 30, 1, 0x3004),  // DPI Cycle
        functionPage(0, 21, 0, 0x2010),  // Browser Forward
        functionPage(0, 20, 0, 0x2008),  // Browser Backward
    };
}

Rv31Emulator::Block Rv31Emulator::block() const {
    auto lock = lockState();
    return block_;
}

void Rv31Emulator::setBlock(const Block& block) {
    auto lock = lockState();
    block_ = block;
}

// An out-of-range profile yields all-zero settings, not an error.
Rv31Emulator::Settings Rv31Emulator::settings(int profile) const {
    Settings s{};
    if (!validProfile(profile))
        return s;
    auto lock = lockState();
    // Profile p starts at byte 2 + 59p; profile 4 spans 238..296, the end of the 297-byte block.
    const auto stored = settingsOf(size_t(profile));
    std::copy(stored.begin(), stored.end(), s.begin());
    return s;
}

void Rv31Emulator::setSettings(int profile, const Settings& settings) {
    if (!validProfile(profile))
        return;
    auto lock = lockState();
    std::copy(settings.begin(), settings.end(), settingsOf(size_t(profile)).begin());
}

Rv31Emulator::Page Rv31Emulator::page(int profile, int page) const {
    if (!validProfile(profile) || !validPage(page))
        return {};
    auto lock = lockState();
    return pages_[size_t(profile)][size_t(page)];
}

void Rv31Emulator::setPage(int profile, int page, const Page& content) {
    if (!validProfile(profile) || !validPage(page))
        return;
    auto lock = lockState();
    pages_[size_t(profile)][size_t(page)] = content;
}

// Raw byte, even when it is 5 or more; runningProfile() is what clamps it.
uint8_t Rv31Emulator::activeProfile() const {
    auto lock = lockState();
    return block_[0];
}

void Rv31Emulator::setActiveProfileBytes(uint8_t profile, uint8_t complement) {
    auto lock = lockState();
    block_[0] = profile;
    block_[1] = complement;
}

// Builds the factory values before locking. The DPI table, the not-ready settings, pending
// overrides and notReadyAnswers_ are left as they are.
void Rv31Emulator::factoryReset() {
    const Settings settings = factorySettings();
    const auto pages = factoryPages();
    auto lock = lockState();
    block_[0] = 0;
    // 0xFF is the complement of profile 0.
    block_[1] = 0xFF;
    for (size_t p = 0; p < Profiles; ++p) {
        std::copy(settings.begin(), settings.end(), settingsOf(p).begin());
        pages_[p] = pages;
    }
    // Every profile holds the same factory settings, so live_ matches whichever profile is
    // running.
    live_ = settings;
    readAddress_ = 0;
    busyPolls_ = 0;
}

void Rv31Emulator::setDpiTable(const DpiTable& table) {
    auto lock = lockState();
    dpiTable_ = table;
}

void Rv31Emulator::setNotReadyPolls(int polls) {
    auto lock = lockState();
    notReadyPolls_ = polls;
}

void Rv31Emulator::setNotReadyPollsOnce(int profile, int page, int polls) {
    if (!validProfile(profile) || !validPage(page))
        return;
    auto lock = lockState();
    pageOverride_[size_t(profile)][size_t(page)] = polls;
}

void Rv31Emulator::setBlockNotReadyPollsOnce(int polls) {
    auto lock = lockState();
    blockOverride_ = polls;
}

int Rv31Emulator::notReadyAnswers() const {
    auto lock = lockState();
    return notReadyAnswers_;
}

Rv31Emulator::Settings Rv31Emulator::liveSettings() const {
    auto lock = lockState();
    return live_;
}

int Rv31Emulator::lastPreviewMarker() const {
    auto lock = lockState();
    return lastPreviewMarker_;
}

int64_t Rv31Emulator::lastTick() const {
    auto lock = lockState();
    return lastTick_;
}

size_t Rv31Emulator::runningProfile() const {
    // Only byte 0 is checked, never the complement: 7 falls back to profile 0.
    return block_[0] < Profiles ? block_[0] : 0;
}

std::span<uint8_t, Rv31Emulator::SettingsBytes> Rv31Emulator::settingsOf(size_t profile) {
    return std::span(block_).subspan(2 + SettingsBytes * profile).first<SettingsBytes>();
}

std::span<const uint8_t, Rv31Emulator::SettingsBytes>
Rv31Emulator::settingsOf(size_t profile) const {
    return std::span(block_).subspan(2 + SettingsBytes * profile).first<SettingsBytes>();
}

// Changes the stored block of the running profile (not only live_), reseals it, copies it into
// live_ and builds the report under the lock; sendInput runs after the lock scope ends. The level
// is not range-checked, only truncated to a byte.
void Rv31Emulator::userSelectsDpiLevel(int level) {
    std::vector<uint8_t> report;
    {
        auto lock = lockState();
        const auto s = settingsOf(runningProfile());
        s[LevelByte] = uint8_t(level);
        sealSettings(s);
        std::copy(s.begin(), s.end(), live_.begin());
        report = statusReport(statusNow());
    }
    sendInput(std::move(report));
}

void Rv31Emulator::userSelectsReportRate(uint8_t code) {
    std::vector<uint8_t> report;
    {
        auto lock = lockState();
        const auto s = settingsOf(runningProfile());
        s[RateByte] = code;
        sealSettings(s);
        std::copy(s.begin(), s.end(), live_.begin());
        report = statusReport(statusNow());
    }
    sendInput(std::move(report));
}

// Any value is stored with its complement; profile 6 writes 06 F9, but runningProfile() then falls
// back to 0, so live_ takes profile 0's settings while the status carries 6.
void Rv31Emulator::userSelectsProfile(int profile) {
    std::vector<uint8_t> report;
    {
        auto lock = lockState();
        block_[0] = uint8_t(profile);
        block_[1] = uint8_t(profile ^ 0xFF);
        const auto s = settingsOf(runningProfile());
        std::copy(s.begin(), s.end(), live_.begin());
        report = statusReport(statusNow());
    }
    sendInput(std::move(report));
}

Rv31Emulator::Status Rv31Emulator::currentStatus() const {
    auto lock = lockState();
    return statusNow();
}

// Takes no lock and touches no memory; only the given status is encoded.
void Rv31Emulator::sendStatus(const Status& status) {
    sendInput(statusReport(status));
}

Rv31Emulator::Status Rv31Emulator::statusNow() const {
    const auto s = settingsOf(runningProfile());
    // Rate and level come from the running profile's stored block, not from live_, so a preview
    // does not change them.
    return {s[RateByte], s[LevelByte], dpiTable_, block_[0]};
}

std::vector<uint8_t> Rv31Emulator::statusReport(const Status& status) const {
    std::array<uint8_t, StatusBytes> payload{};
    payload[0] = StatusCode;
    payload[1] = status.reportRate;
    payload[2] = status.dpiLevel;
    for (size_t i = 0; i < status.dpiTable.size(); ++i) {
        // Each entry is little-endian: 1600 (0x0640) becomes 40 06.
        payload[3 + 2 * i] = uint8_t(status.dpiTable[i] & 0xFF);
        payload[4 + 2 * i] = uint8_t(status.dpiTable[i] >> 8);
    }
    payload[22] = status.activeProfile;
    return makeInputReport(payload);
}

void Rv31Emulator::startBusy(int overridePolls) {
    // A pending override wins, NeverReady (-1) included; otherwise the common count applies.
    busyPolls_ = overridePolls != NoOverride ? overridePolls : notReadyPolls_;
}

int Rv31Emulator::onGetFeature(std::span<uint8_t> report) {
    // Copies data after the report ID byte, truncated to the buffer, and returns the bytes filled
    // including the ID: a 10-byte buffer receives 9 bytes of the 297-byte block and returns 10.
    const auto answer = [&](std::span<const uint8_t> data) {
        const size_t n = std::min(data.size(), report.size() - 1);
        std::memcpy(report.data() + 1, data.data(), n);
        return int(n + 1);
    };
    switch (report[0]) {
    case BlockReport:
        return answer(block_);
    case PageReport: {
        // 258 data bytes: the 256-byte page, then two zero bytes.
        std::array<uint8_t, PageReportBytes> data{};
        const Page& page =
            pages_[size_t(readAddress_ / PagesPerProfile)][size_t(readAddress_ % PagesPerProfile)];
        std::copy(page.begin(), page.end(), data.begin());
        // Every get moves on, wrapping from 39 to 0, so repeated gets walk through all 40 pages.
        readAddress_ = (readAddress_ + 1) % Pages;
        return answer(data);
    }
    case ReadyReport: {
        // The count drops only while positive, so NeverReady stays busy for good. With busyPolls_
        // 2, the polls answer 0, 0, then 1.
        const bool busy = faults().neverReady || busyPolls_ == NeverReady || busyPolls_ > 0;
        if (busyPolls_ > 0)
            --busyPolls_;
        if (busy)
            ++notReadyAnswers_;
        const uint8_t ready = busy ? 0 : 1;
        return answer(std::span(&ready, 1));
    }
    default:
        // The reports the host only writes (0x20, 0x3F, 0x41) read back what it wrote.
        return VendorHidEmulator::onGetFeature(report);
    }
}

int Rv31Emulator::onSetFeature(std::span<const uint8_t> report) {
    // data excludes the report ID; taken is the full length the write reports as consumed.
    const std::span<const uint8_t> data = report.subspan(1);
    const int taken = int(report.size());
    switch (report[0]) {
    case BlockReport:
        // A short block is rejected before anything changes.
        if (data.size() < BlockBytes)
            return -1;
        std::copy_n(data.begin(), BlockBytes, block_.begin());
        // A block write can change the active profile, so live_ is reloaded from the running
        // profile.
        std::ranges::copy(settingsOf(runningProfile()), live_.begin());
        // exchange uses up the one-shot override and resets it to NoOverride.
        startBusy(std::exchange(blockOverride_, NoOverride));
        return taken;
    case PageReport: {
        // Layout: profile, page, then the 256 page bytes, 2 + 256 = 258.
        if (data.size() < PageReportBytes || !validProfile(data[0]) || !validPage(data[1]))
            return -1;
        Page& page = pages_[data[0]][data[1]];
        std::copy_n(data.begin() + 2, PageBytes, page.begin());
        startBusy(std::exchange(pageOverride_[data[0]][data[1]], NoOverride));
        return taken;
    }
    case PageAddressReport:
        if (data.size() < 2 || !validProfile(data[0]) || !validPage(data[1]))
            return -1;
        // Profile 2, page 5 sets the read address to 21; the base class then keeps the report for
        // readback.
        readAddress_ = data[0] * PagesPerProfile + data[1];
        return VendorHidEmulator::onSetFeature(report);
    case PreviewReport:
        if (data.size() < SettingsBytes)
            return -1;
        std::copy_n(data.begin(), SettingsBytes, live_.begin());
        // Read big-endian, unlike the little-endian checksums: bytes 32 32 give 0x3232.
        lastPreviewMarker_ = data[SettingsChecksumAt] << 8 | data[SettingsChecksumAt + 1];
        return VendorHidEmulator::onSetFeature(report);
    case TickReport:
        if (data.size() < 4)
            return -1;
        // A little-endian 32-bit unsigned value widened to int64, so it is never negative and -1
        // can mean "none".
        lastTick_ = int64_t(data[0]) | int64_t(data[1]) << 8 | int64_t(data[2]) << 16 |
                    int64_t(data[3]) << 24;
        return VendorHidEmulator::onSetFeature(report);
    case ReadyReport:
        return -1; // read only
    default:
        return VendorHidEmulator::onSetFeature(report);
    }
}

int Rv31Emulator::onOutput(std::span<const uint8_t> report) {
    // Only report 4 carrying at least a command byte is accepted.
    if (report[0] != IoReportId || report.size() < 2)
        return -1;
    const uint8_t code = report[1];
    const auto& unanswered = faults().unansweredCommands;
    // An unanswered command is still consumed: the full length is returned and nothing is queued.
    if (faults().commandsUnanswered ||
        std::find(unanswered.begin(), unanswered.end(), code) != unanswered.end())
        return int(report.size());
    if (faults().replyCode) {
        // The configured reply byte replaces the normal answer for every command.
        queueInput(makeInputReport(std::span(&*faults().replyCode, 1)));
        return int(report.size());
    }
    // Command 1 is answered by the status report; 2 and 7 (start and end of a write), and
    // codes the RV31 does not list, are echoed as the generic firmware does, so transport
    // tests can use any code.
    if (code == StatusCommand)
        queueInput(statusReport(statusNow()));
    else
        queueInput(makeInputReport(std::span(&code, 1)));
    return int(report.size());
}

std::vector<uint8_t> Rv31Emulator::onMemoryImage() const {
    // 297 + 40 x 256 = 10537 bytes: the block, then the pages profile by profile.
    std::vector<uint8_t> image(block_.begin(), block_.end());
    image.reserve(MemoryBytes);
    for (const auto& profile : pages_)
        for (const Page& page : profile)
            image.insert(image.end(), page.begin(), page.end());
    return image;
}

bool Rv31Emulator::onRestoreMemory(std::span<const uint8_t> image) {
    // Anything but the exact image size is refused, leaving memory untouched.
    if (image.size() != MemoryBytes)
        return false;
    std::copy_n(image.begin(), BlockBytes, block_.begin());
    auto next = image.begin() + BlockBytes;
    for (auto& profile : pages_) {
        for (Page& page : profile) {
            std::copy_n(next, PageBytes, page.begin());
            next += PageBytes;
        }
    }
    // As at power-up: the mouse runs its active profile and reads from the first page.
    std::ranges::copy(settingsOf(runningProfile()), live_.begin());
    readAddress_ = 0;
    // The not-ready settings, overrides and notReadyAnswers_ are left as they are.
    busyPolls_ = 0;
    return true;
}

std::string Rv31Emulator::describe(const SimTransfer& transfer) {
    const std::vector<uint8_t>& b = transfer.bytes;
    // Both b[0] and b[1] are read below, so empty transfers stop here.
    if (b.empty())
        return "?";
    // snprintf truncates to 47 characters plus the terminator.
    char text[48];
    switch (transfer.kind) {
    case SimTransferKind::Output:
        if (b.size() < 2)
            return "output";
        std::snprintf(text, sizeof text, "command %u", unsigned(b[1]));
        break;
    case SimTransferKind::GetFeature:
        std::snprintf(text, sizeof text, "get %02X", unsigned(b[0]));
        break;
    case SimTransferKind::SetFeature:
        // For 0x41 and 0x42 writes, bytes 1 and 2 are the profile and the page: "set 42 p=2
        // page=5".
        if ((b[0] == PageAddressReport || b[0] == PageReport) && b.size() >= 3)
            std::snprintf(text, sizeof text, "set %02X p=%u page=%u", unsigned(b[0]),
                          unsigned(b[1]), unsigned(b[2]));
        else
            std::snprintf(text, sizeof text, "set %02X", unsigned(b[0]));
        break;
    case SimTransferKind::Input:
        // Shows the first byte after the report ID, or 0 when there is none.
        std::snprintf(text, sizeof text, "input %02X", unsigned(b.size() > 1 ? b[1] : 0));
        break;
    }
    return text;
}

std::vector<std::string> Rv31Emulator::describe(const std::vector<SimTransfer>& transfers) {
    // Applies the single-transfer describe to each logged transfer in turn.
    return describeTransfers(transfers, &Rv31Emulator::describe);
}

} // namespace kovrant::sim
