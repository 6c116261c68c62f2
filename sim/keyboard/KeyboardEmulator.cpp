/*
 * Emulates a keyboard on top of the generic vendor device. A layout table, a flash image of
 * per-profile settings, colours and key pages, and an active-profile word feed the feature reports
 * for layout, key tables, matrix, LED frame and readiness. The host writes flash through a
 * sequence: a begin-write command, a unit announcement that erases that unit, page or data writes
 * inside it, then an end-write command. Reads go through a window set by one report and fetched
 * through the page reports. Previews replace the running settings or colours until dropped. Public
 * accessors take the state lock; the ...Now helpers take none, and protocol misuse is recorded
 * with note instead of failing.
 */
#include "KeyboardEmulator.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace kovrant::sim {

namespace {

using Kind = KeyboardSimMemory::Kind;

constexpr uint8_t Ready = 1;
constexpr uint8_t NotReady = 0;
constexpr uint8_t NoKey = 0xFF;
constexpr int Planes = 3;

// Little-endian; the span must hold at least four bytes.
uint32_t le32(std::span<const uint8_t> bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

uint16_t le16(std::span<const uint8_t> bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

// Low byte first: 0x1234 is stored as 0x34 then 0x12.
void putLe16(std::span<uint8_t> bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value & 0xFF);
    bytes[at + 1] = uint8_t(value >> 8);
}

std::string hex(uint32_t value) {
    // Sixteen characters hold "0x", eight hex digits and the terminator, enough for any 32-bit
    // value.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(value));
    return text;
}

SimModel withSettings(SimModel bus, const SimSettings& settings) {
    // Only the version setting changes the bus model; layout and noprotocol are read by the
    // constructor itself.
    if (settings.version)
        bus.identity.versionNumber = *settings.version;
    return bus;
}

bool isPageWrite(uint8_t report) {
    return report == KeyboardEmulator::LongPageReport ||
           report == KeyboardEmulator::ShortPageReport;
}

// Flash that was never written, or erased by 0x46 and not written since.
bool erased(std::span<const uint8_t> block) {
    return std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == 0xFF; });
}

bool isMemoryReport(uint8_t report) {
    // Covers the read-window id and every id from LongPageReport through UnitReport inclusive.
    return report == KeyboardEmulator::ReadWindowReport ||
           (report >= KeyboardEmulator::LongPageReport && report <= KeyboardEmulator::UnitReport);
}

} // namespace

KeyboardEmulator::KeyboardEmulator(SimModel bus, const KeyboardSimModel& model,
                                   const SimSettings& settings)
    : VendorHidEmulator(withSettings(std::move(bus), settings))
    , table_(model)
    , memory_(model)
    , layoutIndex_(settings.layout.value_or(0))
    , ledColumns_(model.ledColumns)
    , memoryProtocol_(!settings.noProtocol) {
    // Starts with sealed factory blocks in every profile and active word {0, 0xFF}, so profile 0
    // runs.
    factoryReset();
}

uint16_t KeyboardEmulator::checksum(std::span<const uint8_t> bytes, uint16_t seed) {
    // The sum wraps at 16 bits: seed 0xFFFF plus a byte 0x02 gives 0x0001.
    uint16_t sum = seed;
    for (uint8_t byte : bytes)
        sum = uint16_t(sum + byte);
    return sum;
}

void KeyboardEmulator::sealSettings(std::span<uint8_t> settings) const {
    const size_t at = table_.settingsChecksumAt;
    // The sum covers every byte before settingsChecksumAt and is stored little-endian there, so
    // the block needs at least two bytes past that offset.
    putLe16(settings, at, checksum(settings.first(at), table_.settingsSeed));
}

void KeyboardEmulator::sealColours(std::span<uint8_t> colours) const {
    // The colour checksum follows the three colour planes.
    const size_t at = Planes * table_.colourPlaneBytes;
    putLe16(colours, at, checksum(colours.first(at), table_.colourSeed));
}

void KeyboardEmulator::sealKeyPage(std::span<uint8_t> page) const {
    const size_t at = table_.functionRecordBytes;
    putLe16(page, at, checksum(page.first(at), table_.pageSeed));
}

size_t KeyboardEmulator::colourCell(uint8_t code) const {
    // The low three bits of a key code pick the row and the rest pick the column. Code 0x1A with
    // colourStride 20 lands on row 2, column 3, cell 43.
    return size_t(code & 7) * size_t(table_.colourStride) + size_t(code >> 3);
}

std::vector<uint8_t> KeyboardEmulator::factorySettings(int profile) const {
    // at() throws for a profile that has no factory defaults. The copied bytes land in a zeroed
    // block of full size before sealing.
    const std::vector<uint8_t>& bytes = table_.factoryProfiles.at(size_t(profile)).settings;
    std::vector<uint8_t> block(table_.settingsBytes, 0);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    sealSettings(block);
    return block;
}

std::vector<uint8_t> KeyboardEmulator::factoryColours(int profile) const {
    const SimProfileDefaults& defaults = table_.factoryProfiles.at(size_t(profile));
    std::vector<uint8_t> block(table_.colourBlockBytes(), 0);
    // Each lit code gets the profile's litColour in each of the three planes at its cell; every
    // other cell stays zero.
    for (uint8_t code : defaults.litCodes)
        for (size_t c = 0; c < Planes; ++c)
            block[c * table_.colourPlaneBytes + colourCell(code)] = defaults.litColour[c];
    sealColours(block);
    return block;
}

std::vector<uint8_t> KeyboardEmulator::factoryKeyPage() const {
    std::vector<uint8_t> page(table_.keyPageBytes, 0);
    std::copy(table_.factoryFunction.begin(), table_.factoryFunction.end(), page.begin());
    sealKeyPage(page);
    return page;
}

// ---- memory, raw ----

std::vector<uint8_t> KeyboardEmulator::settings(int profile) const {
    auto lock = lockState();
    const auto block = memory_.block(Kind::Settings, profile);
    return {block.begin(), block.end()};
}

void KeyboardEmulator::setSettings(int profile, std::span<const uint8_t> bytes) {
    auto lock = lockState();
    const auto block = memory_.block(Kind::Settings, profile);
    // No resealing: the checksum is whatever the caller's bytes leave there. Extra input is
    // dropped, and short input leaves the rest of the block unchanged.
    std::copy_n(bytes.begin(), std::min(bytes.size(), block.size()), block.begin());
}

std::vector<uint8_t> KeyboardEmulator::colours(int profile) const {
    auto lock = lockState();
    const auto block = memory_.block(Kind::Colours, profile);
    return {block.begin(), block.end()};
}

void KeyboardEmulator::setColours(int profile, std::span<const uint8_t> bytes) {
    auto lock = lockState();
    const auto block = memory_.block(Kind::Colours, profile);
    std::copy_n(bytes.begin(), std::min(bytes.size(), block.size()), block.begin());
}

std::vector<uint8_t> KeyboardEmulator::keyPage(int profile, int page) const {
    // A page outside the table, or a profile whose key-page block is empty, yields an empty
    // vector.
    if (page < 0 || page >= table_.keyPages)
        return {};
    auto lock = lockState();
    const auto pages = memory_.block(Kind::KeyPages, profile);
    if (pages.empty())
        return {};
    const auto bytes = pages.subspan(size_t(page) * table_.keyPageBytes, table_.keyPageBytes);
    return {bytes.begin(), bytes.end()};
}

void KeyboardEmulator::setKeyPage(int profile, int page, std::span<const uint8_t> bytes) {
    if (page < 0 || page >= table_.keyPages)
        return;
    auto lock = lockState();
    const auto pages = memory_.block(Kind::KeyPages, profile);
    if (pages.empty())
        return;
    // Page n starts n * keyPageBytes into the profile's block; input longer than one page is cut.
    std::copy_n(bytes.begin(), std::min(bytes.size(), table_.keyPageBytes),
                pages.begin() + std::ptrdiff_t(size_t(page) * table_.keyPageBytes));
}

std::array<uint8_t, 2> KeyboardEmulator::activeWord() const {
    auto lock = lockState();
    const auto word = memory_.activeWord();
    return {word[0], word[1]};
}

void KeyboardEmulator::setActiveWord(uint8_t profile, uint8_t complement) {
    auto lock = lockState();
    const auto word = memory_.activeWord();
    // Both bytes are stored as given. A complement that is not the profile XOR 0xFF makes
    // runningProfile fall back to profile 0.
    word[0] = profile;
    word[1] = complement;
}

std::vector<uint8_t> KeyboardEmulator::memory(uint32_t address, size_t length) const {
    std::vector<uint8_t> bytes(length);
    auto lock = lockState();
    memory_.read(address, bytes);
    return bytes;
}

void KeyboardEmulator::factoryReset() {
    const std::vector<uint8_t> page = factoryKeyPage();
    auto lock = lockState();
    const auto word = memory_.activeWord();
    word[0] = 0;
    word[1] = 0xFF;
    // Every key page of every profile gets the same factory page; each profile gets its own
    // factory settings and colours.
    for (int p = 0; p < table_.profiles; ++p) {
        std::ranges::copy(factorySettings(p), memory_.block(Kind::Settings, p).begin());
        std::ranges::copy(factoryColours(p), memory_.block(Kind::Colours, p).begin());
        const auto pages = memory_.block(Kind::KeyPages, p);
        for (size_t at = 0; at < pages.size(); at += page.size())
            std::ranges::copy(page, pages.begin() + std::ptrdiff_t(at));
    }
    // Previews, pending not-ready polls and the open unit are cleared.
    dropPreview();
    busyPolls_ = 0;
    openUnit_.reset();
}

// ---- layout ----

void KeyboardEmulator::setLayoutIndex(uint8_t index) {
    auto lock = lockState();
    // Only four bits fit the layout report: 0x13 is kept as 3.
    layoutIndex_ = uint8_t(index & 0x0F);
}

uint8_t KeyboardEmulator::layoutIndex() const {
    auto lock = lockState();
    return layoutIndex_;
}

void KeyboardEmulator::setMemoryProtocol(bool supported) {
    auto lock = lockState();
    memoryProtocol_ = supported;
}

void KeyboardEmulator::setLayoutReport(
    std::optional<std::array<uint8_t, LayoutReportBytes>> bytes) {
    auto lock = lockState();
    layoutOverride_ = bytes;
}

void KeyboardEmulator::setKeyCodeEntry(int element, uint8_t entry) {
    auto lock = lockState();
    codeOverrides_[element] = entry;
}

void KeyboardEmulator::setKeySlotEntry(int element, uint8_t entry) {
    auto lock = lockState();
    slotOverrides_[element] = entry;
}

std::array<uint8_t, KeyboardEmulator::LayoutReportBytes> KeyboardEmulator::layoutReport() const {
    auto lock = lockState();
    return layoutNow();
}

std::vector<uint8_t> KeyboardEmulator::keyCodeTable() const {
    auto lock = lockState();
    return tableNow(false);
}

std::vector<uint8_t> KeyboardEmulator::keySlotTable() const {
    auto lock = lockState();
    return tableNow(true);
}

std::vector<uint8_t> KeyboardEmulator::keyMatrix() const {
    auto lock = lockState();
    return matrixNow();
}

std::vector<uint8_t> KeyboardEmulator::ledFrame() const {
    auto lock = lockState();
    return frameNow();
}

void KeyboardEmulator::setIndicators(const std::array<uint8_t, IndicatorBytes>& planes) {
    auto lock = lockState();
    indicators_ = planes;
}

void KeyboardEmulator::setLedColumns(int columns) {
    auto lock = lockState();
    // Bounded to 1..MaxLedColumns so the frame plane is never empty.
    ledColumns_ = uint8_t(std::clamp(columns, 1, MaxLedColumns));
}

void KeyboardEmulator::queueLedFrames(std::vector<std::vector<uint8_t>> frames) {
    auto lock = lockState();
    // Queued frames are served one per LED-frame get, ahead of computed frames.
    for (std::vector<uint8_t>& frame : frames)
        queuedFrames_.push_back(std::move(frame));
}

KeyForm KeyboardEmulator::formNow() const {
    const auto& layouts = table_.layouts;
    // An index past the table runs the first layout; the table must not be empty.
    return layoutIndex_ < layouts.size() ? layouts[layoutIndex_].form : layouts.front().form;
}

std::array<uint8_t, KeyboardEmulator::LayoutReportBytes> KeyboardEmulator::layoutNow() const {
    if (layoutOverride_)
        return *layoutOverride_;
    // Bits 0 and 7: the memory protocol; bits 2 to 5: the layout index.
    const uint8_t flags = uint8_t((memoryProtocol_ ? 0x81 : 0x00) | (layoutIndex_ & 0x0F) << 2);
    return {table_.layoutHead[0], table_.layoutHead[1], table_.ledRows, ledColumns_,
            table_.keyRows,       table_.keyColumns,    flags};
}

std::vector<uint8_t> KeyboardEmulator::tableNow(bool slots) const {
    std::vector<uint8_t> entries(KeyTableBytes, 0);
    const KeyForm form = formNow();
    for (const SimKey& key : table_.keys) {
        // A key is listed only if its forms mask includes the current layout's form.
        if (!(key.forms & form))
            continue;
        // Entries are stored plus one, so zero means no key: code 0 becomes 1, and slot -1 becomes
        // 0.
        if (slots)
            entries[key.element] = key.slot >= 0 ? uint8_t(key.slot + 1) : 0;
        else
            entries[key.element] = uint8_t(key.code + 1);
    }
    // Overrides win over the table; elements outside it are skipped.
    for (const auto& [element, entry] : slots ? slotOverrides_ : codeOverrides_)
        if (element >= 0 && size_t(element) < entries.size())
            entries[size_t(element)] = entry;
    return entries;
}

std::vector<uint8_t> KeyboardEmulator::codesNow() const {
    // A key sits where the key-code table says, overrides included.
    std::vector<uint8_t> codes;
    // Undoes the plus one; zero entries are not keys.
    for (uint8_t entry : tableNow(false))
        if (entry != 0)
            codes.push_back(uint8_t(entry - 1));
    return codes;
}

std::vector<uint8_t> KeyboardEmulator::matrixNow() const {
    // Cells with no key hold NoKey. Code 0x11 is row 1, column 2, stored at 2 + keyColumns * 1;
    // codes outside the matrix are dropped.
    std::vector<uint8_t> matrix(size_t(table_.keyRows) * table_.keyColumns, NoKey);
    for (uint8_t code : codesNow()) {
        const int column = code >> 3;
        const int row = code & 7;
        if (column < table_.keyColumns && row < table_.keyRows)
            matrix[size_t(column + table_.keyColumns * row)] = code;
    }
    return matrix;
}

// ---- live state ----

int KeyboardEmulator::runningProfile() const {
    // A word whose complement does not match, or a profile past the last, runs the first.
    const auto word = memory_.activeWord();
    // {2, 0xFD} runs profile 2 when at least three profiles exist; {2, 0xFF} runs profile 0.
    return word[0] < table_.profiles && word[1] == uint8_t(word[0] ^ 0xFF) ? word[0] : 0;
}

// An erased block cannot be run: the firmware runs the profile's factory block instead.
std::vector<uint8_t> KeyboardEmulator::liveSettingsNow() const {
    // A preview is shown instead of memory until dropped.
    if (liveSettingsPreview_)
        return *liveSettingsPreview_;
    const int profile = runningProfile();
    const auto block = memory_.block(Kind::Settings, profile);
    if (erased(block))
        return factorySettings(profile);
    return {block.begin(), block.end()};
}

std::vector<uint8_t> KeyboardEmulator::liveColoursNow() const {
    if (liveColourPreview_)
        return *liveColourPreview_;
    const int profile = runningProfile();
    const auto stored = memory_.block(Kind::Colours, profile);
    std::vector<uint8_t> block =
        erased(stored) ? factoryColours(profile) : std::vector(stored.begin(), stored.end());
    // Cutting to three planes drops the stored checksum.
    block.resize(Planes * table_.colourPlaneBytes);
    return block;
}

std::vector<uint8_t> KeyboardEmulator::frameNow() const {
    const size_t plane = size_t(table_.ledRows) * ledColumns_;
    // All three planes stay black while the settings' lighting-on byte is zero.
    std::vector<uint8_t> frame(Planes * plane, 0);
    const std::vector<uint8_t> settings = liveSettingsNow();
    if (settings[table_.lightingOnByte] == 0)
        return frame;
    const uint8_t mode = settings[table_.modeByte];
    const std::vector<uint8_t> colours = liveColoursNow();
    for (uint8_t code : codesNow()) {
        const int column = code >> 3;
        const int row = code & 7;
        if (column >= ledColumns_ || row >= table_.ledRows)
            continue;
        const size_t cell = size_t(column + ledColumns_ * row);
        std::array<uint8_t, Planes> rgb{};
        // Custom mode colours each key from the colour planes. Any other mode below modes gives
        // every key the RGB at the start of that mode's record, and a higher mode leaves the keys
        // black.
        if (mode == table_.customMode) {
            const size_t at = colourCell(code);
            // colourCell folds columns past colourStride into the next row, so such keys stay
            // black rather than take another key's colour.
            if (column < table_.colourStride && at < table_.colourPlaneBytes)
                for (size_t c = 0; c < Planes; ++c)
                    rgb[c] = colours[c * table_.colourPlaneBytes + at];
        } else if (mode < table_.modes) {
            // With modeRecordsAt 16 and modeRecordBytes 4, mode 2 reads its RGB from settings
            // bytes 24 to 26.
            const size_t at = table_.modeRecordsAt + table_.modeRecordBytes * mode;
            std::copy_n(settings.begin() + std::ptrdiff_t(at), Planes, rgb.begin());
        }
        for (size_t c = 0; c < Planes; ++c)
            frame[c * plane + cell] = rgb[c];
    }
    return frame;
}

std::vector<uint8_t> KeyboardEmulator::liveSettings() const {
    auto lock = lockState();
    return liveSettingsNow();
}

std::vector<uint8_t> KeyboardEmulator::liveColourPlanes() const {
    auto lock = lockState();
    return liveColoursNow();
}

bool KeyboardEmulator::previewOpen() const {
    auto lock = lockState();
    return previewOpen_;
}

bool KeyboardEmulator::previewShown() const {
    auto lock = lockState();
    return liveSettingsPreview_ || liveColourPreview_;
}

std::optional<std::vector<uint8_t>> KeyboardEmulator::lastSettingsPreview() const {
    auto lock = lockState();
    return lastSettingsPreview_;
}

std::optional<std::vector<uint8_t>> KeyboardEmulator::lastColourPreview() const {
    auto lock = lockState();
    return lastColourPreview_;
}

std::optional<std::array<uint8_t, 2>> KeyboardEmulator::lastEndPreviewBytes() const {
    auto lock = lockState();
    return lastEndPreview_;
}

int KeyboardEmulator::macroIndicator() const {
    auto lock = lockState();
    return macroIndicator_;
}

int64_t KeyboardEmulator::lastTick() const {
    auto lock = lockState();
    return lastTick_;
}

std::vector<uint8_t> KeyboardEmulator::commands() const {
    auto lock = lockState();
    return commands_;
}

std::vector<std::string> KeyboardEmulator::anomalies() const {
    auto lock = lockState();
    return anomalies_;
}

void KeyboardEmulator::dropPreview() {
    // Only the live previews go; the last* copies stay for inspection.
    liveSettingsPreview_.reset();
    liveColourPreview_.reset();
}

void KeyboardEmulator::note(std::string text) {
    // Misuse is recorded and the transfer goes on as the handler decides.
    anomalies_.push_back(std::move(text));
}

// ---- ready byte ----

void KeyboardEmulator::setNotReadyPolls(int polls) {
    auto lock = lockState();
    notReadyPolls_ = polls;
}

void KeyboardEmulator::setNotReadyPollsOnce(uint8_t report, uint32_t address, int polls) {
    auto lock = lockState();
    // A rule applies once, to the next matching transfer, and is then removed.
    onceRules_.push_back({report, address, polls});
}

int KeyboardEmulator::notReadyAnswers() const {
    auto lock = lockState();
    return notReadyAnswers_;
}

void KeyboardEmulator::startBusy(uint8_t report, uint32_t address) {
    // The first rule matching the report and the address, or any address, supplies the count.
    // Without a match the standing notReadyPolls_ count applies again.
    const auto rule = std::find_if(onceRules_.begin(), onceRules_.end(), [&](const OnceRule& r) {
        return r.report == report && (r.address == AnyAddress || r.address == address);
    });
    if (rule == onceRules_.end()) {
        busyPolls_ = notReadyPolls_;
        return;
    }
    busyPolls_ = rule->polls;
    onceRules_.erase(rule);
}

// ---- the keyboard's own keys ----

std::vector<uint8_t> KeyboardEmulator::statusReport(uint8_t profile) const {
    // The status report carries StatusCommand as its first data byte and then the profile.
    const uint8_t payload[] = {StatusCommand, profile};
    return makeInputReport(payload);
}

void KeyboardEmulator::userSelectsProfile(int profile) {
    std::vector<uint8_t> report;
    {
        auto lock = lockState();
        const auto word = memory_.activeWord();
        word[0] = uint8_t(profile);
        // The report names runningProfile, so selecting a profile past the last reports profile 0.
        // It is built under the lock and sent after it is released.
        word[1] = uint8_t(profile ^ 0xFF);
        report = statusReport(uint8_t(runningProfile()));
    }
    sendInput(std::move(report));
}

void KeyboardEmulator::userPressesLightingKey() {
    std::vector<uint8_t> report;
    {
        auto lock = lockState();
        const auto block = memory_.block(Kind::Settings, runningProfile());
        block[table_.lightingOnByte] = 1;
        // The mode cycles: with 5 modes, mode 4 becomes 0. The block is then resealed so its
        // checksum stays valid.
        block[table_.modeByte] = uint8_t((block[table_.modeByte] + 1) % table_.modes);
        sealSettings(block);
        const uint8_t code = SettingsChangedCode;
        report = makeInputReport(std::span(&code, 1));
    }
    sendInput(std::move(report));
}

void KeyboardEmulator::userChangesSetting(size_t offset, uint8_t value) {
    std::vector<uint8_t> report;
    {
        auto lock = lockState();
        // Offsets from the checksum onward are ignored without a report, so this path always
        // leaves a correct checksum.
        if (offset >= table_.settingsChecksumAt)
            return;
        const auto block = memory_.block(Kind::Settings, runningProfile());
        block[offset] = value;
        sealSettings(block);
        const uint8_t code = SettingsChangedCode;
        report = makeInputReport(std::span(&code, 1));
    }
    sendInput(std::move(report));
}

void KeyboardEmulator::sendStatus(uint8_t profile) {
    sendInput(statusReport(profile));
}

// ---- reports ----

int KeyboardEmulator::answer(std::span<uint8_t> report, std::span<const uint8_t> data) {
    // A report answers all the bytes its descriptor declares, as a device does.
    const std::vector<uint8_t>* declared = featureData(report[0]);
    // The answer has the declared size if the report id has storage, else the data's size, capped
    // by the host's buffer. A declared 63 with 7 data bytes gives the data, 56 zeros and a return
    // of 64.
    const size_t size = std::min(declared ? declared->size() : data.size(), report.size() - 1);
    std::fill_n(report.begin() + 1, size, 0);
    std::copy_n(data.begin(), std::min(size, data.size()), report.begin() + 1);
    return int(size + 1);
}

int KeyboardEmulator::readWindow(std::span<uint8_t> report) {
    const bool isShort = report[0] == ShortPageReport;
    const size_t piece = isShort ? table_.shortPieceBytes : table_.longPieceBytes;
    // A window longer than one piece is answered only up to the piece size, and the shortfall is
    // noted.
    if (windowLength_ > piece)
        note("read of " + std::to_string(windowLength_) + " bytes through get " +
             (isShort ? "44" : "42") + ": only " + std::to_string(piece) + " answered");
    // The read bytes start at readDataOffset; the bytes before them stay zero.
    std::vector<uint8_t> data(table_.readDataOffset + std::min(windowLength_, piece), 0);
    memory_.read(windowAddress_, std::span(data).subspan(table_.readDataOffset));
    return answer(report, data);
}

int KeyboardEmulator::setReadWindow(std::span<const uint8_t> data) {
    if (data.size() < MemoryHeaderBytes)
        return -1;
    // The header is a four-byte little-endian address followed by a two-byte length. The window
    // stays set until the next set.
    windowAddress_ = le32(data);
    windowLength_ = le16(data.subspan(4));
    if (memory_.mapped(windowAddress_, windowLength_) != windowLength_)
        note("read window " + hex(windowAddress_) + " " + std::to_string(windowLength_) +
             " reaches off the map");
    startBusy(ReadWindowReport, windowAddress_);
    // The return counts the report id as well as the data.
    return int(data.size() + 1);
}

int KeyboardEmulator::announceUnit(std::span<const uint8_t> data) {
    if (data.size() < MemoryHeaderBytes)
        return -1;
    const uint32_t address = le32(data);
    // The unit is rounded down: with unitBytes 0x1000, address 0x1234 opens unit 0x1000.
    const uint32_t unit = address - address % table_.unitBytes;
    if (unit != address)
        note("unit announced at " + hex(address) + ", inside unit " + hex(unit));
    if (!writing_)
        note("unit " + hex(unit) + " announced outside a write (commands 2 to 7)");
    if (memory_.mapped(unit, table_.unitBytes) == 0)
        note("unit " + hex(unit) + " off the map");
    // The unit is erased and open for writes until the next unit or the end of the write.
    memory_.erase(unit, table_.unitBytes);
    openUnit_ = unit;
    startBusy(UnitReport, address);
    return int(data.size() + 1);
}

int KeyboardEmulator::writeMemory(uint8_t report, std::span<const uint8_t> data) {
    if (data.size() < MemoryHeaderBytes)
        return -1;
    const uint32_t address = le32(data);
    const size_t length = le16(data.subspan(4));
    const bool isShort = report == ShortPageReport || report == ShortDataReport;
    const size_t piece = isShort ? table_.shortPieceBytes : table_.longPieceBytes;
    const std::string what = "write " + hex(address) + " " + std::to_string(length);
    // A length beyond the piece size, or beyond the payload actually sent, is refused before
    // anything is written.
    if (length > piece || length > data.size() - MemoryHeaderBytes) {
        note(what + ": longer than the report carries, refused");
        return -1;
    }
    const size_t mapped = memory_.mapped(address, length);
    // Off-map writes report success and start the busy count, but store nothing.
    if (mapped == 0) {
        note(what + ": off the map, ignored");
        startBusy(report, address);
        return int(data.size() + 1);
    }
    // The write must lie wholly inside the announced unit. The 64-bit sum keeps an address near
    // the top from wrapping past the unit's end.
    if (!openUnit_ || address < *openUnit_ ||
        uint64_t(address) + length > uint64_t(*openUnit_) + table_.unitBytes) {
        note(what + ": outside the announced unit (" + (openUnit_ ? hex(*openUnit_) : "none") +
             "), refused");
        return -1;
    }
    const KeyboardSimMemory::Region* region = memory_.regionIn(address, length);
    // Key-page regions take only the page reports and other regions only the data reports.
    if ((region->kind == Kind::KeyPages) != isPageWrite(report)) {
        note(what + ": key pages go through 42 / 44, other blocks through 43 / 45; refused");
        return -1;
    }
    if (mapped != length)
        note(what + ": partly off the map, the rest ignored");
    memory_.write(address, data.subspan(MemoryHeaderBytes, length));
    startBusy(report, address);
    return int(data.size() + 1);
}

int KeyboardEmulator::onGetFeature(std::span<uint8_t> report) {
    const uint8_t id = report[0];
    // Without the protocol, every memory report stalls.
    if (isMemoryReport(id) && !memoryProtocol_) {
        note("get " + hex(id) + " to a firmware without the memory protocol");
        return -1;
    }
    switch (id) {
    case LayoutReport:
        return answer(report, layoutNow());
    case KeyCodeReport:
        return answer(report, tableNow(false));
    case KeySlotReport:
        return answer(report, tableNow(true));
    case KeyMatrixReport:
        return answer(report, matrixNow());
    case LedFrameReport:
        // Queued frames go out first, in order, and are used up.
        if (!queuedFrames_.empty()) {
            const std::vector<uint8_t> frame = std::move(queuedFrames_.front());
            queuedFrames_.pop_front();
            return answer(report, frame);
        }
        return answer(report, frameNow());
    case SettingsReport:
        return answer(report, liveSettingsNow());
    case IndicatorReport:
        return answer(report, indicators_);
    case LongPageReport:
    case ShortPageReport:
        return readWindow(report);
    case ReadyReport: {
        // busyPolls_ 2 gives two NotReady answers and then Ready; the neverReady fault keeps every
        // answer NotReady.
        const bool busy = faults().neverReady || busyPolls_ == NeverReady || busyPolls_ > 0;
        if (busyPolls_ > 0)
            --busyPolls_;
        if (busy)
            ++notReadyAnswers_;
        const uint8_t ready = busy ? NotReady : Ready;
        return answer(report, std::span(&ready, 1));
    }
    default:
        // Reports the host only writes read back what it wrote.
        return VendorHidEmulator::onGetFeature(report);
    }
}

int KeyboardEmulator::onSetFeature(std::span<const uint8_t> report) {
    const uint8_t id = report[0];
    const std::span<const uint8_t> data = report.subspan(1);
    if (isMemoryReport(id) && !memoryProtocol_) {
        note("set " + hex(id) + " to a firmware without the memory protocol");
        return -1;
    }
    switch (id) {
    case ReadWindowReport:
        return setReadWindow(data);
    case UnitReport:
        return announceUnit(data);
    case LongPageReport:
    case LongDataReport:
    case ShortPageReport:
    case ShortDataReport:
        return writeMemory(id, data);
    case SettingsReport:
        // The preview needs a full settings block and ignores extra bytes. Outside a preview it is
        // noted but still shown.
        if (data.size() < table_.settingsBytes)
            return -1;
        if (!previewOpen_)
            note("settings preview outside commands 33 to 34");
        liveSettingsPreview_.emplace(data.begin(),
                                     data.begin() + std::ptrdiff_t(table_.settingsBytes));
        lastSettingsPreview_ = liveSettingsPreview_;
        // AnyAddress lets a once rule set for any address match this report.
        startBusy(id, AnyAddress);
        return int(report.size());
    case ColourPreviewReport: {
        const size_t planes = Planes * table_.colourPlaneBytes;
        if (data.size() < planes)
            return -1;
        if (!previewOpen_)
            note("colour preview outside commands 33 to 34");
        liveColourPreview_.emplace(data.begin(), data.begin() + std::ptrdiff_t(planes));
        lastColourPreview_ = liveColourPreview_;
        startBusy(id, AnyAddress);
        return int(report.size());
    }
    case MacroIndicatorReport:
        if (data.empty())
            return -1;
        macroIndicator_ = data[0];
        // The value is also stored generically, so a get reads back what was written.
        return VendorHidEmulator::onSetFeature(report);
    case TickReport:
        if (data.size() < 4)
            return -1;
        // The tick is the first four data bytes, little-endian.
        lastTick_ = int64_t(le32(data));
        return VendorHidEmulator::onSetFeature(report);
    case LayoutReport:
    case KeyCodeReport:
    case KeyMatrixReport:
    case LedFrameReport:
    case ReadyReport:
    case IndicatorReport:
    case KeySlotReport:
        return -1; // read only
    default:
        return VendorHidEmulator::onSetFeature(report);
    }
}

int KeyboardEmulator::onOutput(std::span<const uint8_t> report) {
    if (report[0] != IoReportId || report.size() < 2)
        return -1;
    const uint8_t code = report[1];
    // Every command with the right report id is logged in order, whether or not it is answered.
    commands_.push_back(code);
    switch (code) {
    case BeginWriteCommand:
        writing_ = true;
        break;
    case EndWriteCommand:
        // The keyboard runs its memory again.
        writing_ = false;
        // Ending a write closes the open unit and drops any preview.
        openUnit_.reset();
        dropPreview();
        break;
    case BeginPreviewCommand:
        previewOpen_ = true;
        break;
    case EndPreviewCommand:
        previewOpen_ = false;
        // Its two bytes travel as the command's payload (length at byte 4).
        lastEndPreview_ = std::array<uint8_t, 2>{report.size() > 5 ? report[5] : uint8_t(0),
                                                 report.size() > 6 ? report[6] : uint8_t(0)};
        break;
    case DropPreviewCommand:
        previewOpen_ = false;
        dropPreview();
        break;
    default:
        break;
    }
    const auto& unanswered = faults().unansweredCommands;
    // Fault order: unanswered commands first, then a forced reply code, then the usual echo.
    if (faults().commandsUnanswered ||
        std::find(unanswered.begin(), unanswered.end(), code) != unanswered.end())
        return int(report.size());
    if (faults().replyCode) {
        queueInput(makeInputReport(std::span(&*faults().replyCode, 1)));
        return int(report.size());
    }
    // The status report is the echo of command 1: its first byte is the code.
    if (code == StatusCommand)
        queueInput(statusReport(uint8_t(runningProfile())));
    else
        queueInput(makeInputReport(std::span(&code, 1)));
    return int(report.size());
}

std::vector<uint8_t> KeyboardEmulator::onMemoryImage() const {
    return memory_.image();
}

bool KeyboardEmulator::onRestoreMemory(std::span<const uint8_t> image) {
    // A rejected image changes nothing; only an accepted one clears the transient state.
    if (!memory_.restore(image))
        return false;
    // As at power-up: the keyboard runs its active profile, nothing is open or pending.
    dropPreview();
    previewOpen_ = false;
    openUnit_.reset();
    writing_ = false;
    busyPolls_ = 0;
    windowAddress_ = 0;
    windowLength_ = 0;
    return true;
}

// ---- log ----

std::string KeyboardEmulator::describe(const SimTransfer& transfer) {
    const std::vector<uint8_t>& b = transfer.bytes;
    // Each transfer becomes one short line; an empty transfer gives "?".
    if (b.empty())
        return "?";
    char text[64];
    switch (transfer.kind) {
    case SimTransferKind::Output:
        if (b.size() < 2)
            return "output";
        // End preview also shows its two payload bytes, at offsets 5 and 6.
        if (b[1] == EndPreviewCommand && b.size() >= 7)
            std::snprintf(text, sizeof text, "command %u %02X %02X", unsigned(b[1]), unsigned(b[5]),
                          unsigned(b[6]));
        else
            std::snprintf(text, sizeof text, "command %u", unsigned(b[1]));
        break;
    case SimTransferKind::GetFeature:
        std::snprintf(text, sizeof text, "get %02X", unsigned(b[0]));
        break;
    case SimTransferKind::SetFeature: {
        const std::span<const uint8_t> data = std::span(b).subspan(1);
        // A unit announcement shows its address. Other memory reports with a full header show
        // address and length, and the macro indicator shows its value.
        if (b[0] == UnitReport && data.size() >= 4)
            std::snprintf(text, sizeof text, "set %02X 0x%X", unsigned(b[0]), unsigned(le32(data)));
        else if (isMemoryReport(b[0]) && data.size() >= MemoryHeaderBytes)
            std::snprintf(text, sizeof text, "set %02X 0x%X %u", unsigned(b[0]),
                          unsigned(le32(data)), unsigned(le16(data.subspan(4))));
        else if (b[0] == MacroIndicatorReport && data.size() >= 1)
            std::snprintf(text, sizeof text, "set %02X %02X", unsigned(b[0]), unsigned(data[0]));
        else
            std::snprintf(text, sizeof text, "set %02X", unsigned(b[0]));
        break;
    }
    case SimTransferKind::Input:
        // Input shows its first data byte, the byte after the report id, or 0 if there is none.
        std::snprintf(text, sizeof text, "input %02X", unsigned(b.size() > 1 ? b[1] : 0));
        break;
    }
    return text;
}

std::vector<std::string> KeyboardEmulator::describe(const std::vector<SimTransfer>& transfers) {
    return describeTransfers(transfers, &KeyboardEmulator::describe);
}

} // namespace kovrant::sim
