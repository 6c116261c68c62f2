#pragma once

#include "KeyboardSimMemory.h"
#include "KeyboardSimModel.h"
#include "sim/SimSettings.h"
#include "sim/VendorHidEmulator.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kovrant::sim {

// A keyboard of the family as the host sees it over its vendor collection, run from a
// model table (KeyboardSimModel): commands on output report 9 are echoed on input 9, the
// keyboard's memory is read and written through an addressed protocol, previews show
// settings and key colours without touching memory, and the layout reports describe the
// board. See sim/rv62/README.md for the reports and the choices made where the protocol
// tables are silent, sim/rv84/README.md for what the RV84 family's tables change.
//
// Accessors copy under the device lock; call them from tests, never from a handler.
class KeyboardEmulator : public VendorHidEmulator {
public:
    static constexpr uint8_t IoReportId = 9;

    static constexpr uint8_t StatusCommand = 1;
    static constexpr uint8_t BeginWriteCommand = 2;
    static constexpr uint8_t EndWriteCommand = 7;
    static constexpr uint8_t BeginPreviewCommand = 33;
    static constexpr uint8_t EndPreviewCommand = 34;
    static constexpr uint8_t DropPreviewCommand = 35;
    static constexpr uint8_t ResetCommand = 113;
    // First data byte of the input report that says the keyboard changed its settings.
    static constexpr uint8_t SettingsChangedCode = 0x72;

    static constexpr uint8_t LayoutReport = 0x10;
    static constexpr uint8_t KeyCodeReport = 0x11;
    static constexpr uint8_t KeyMatrixReport = 0x12;
    static constexpr uint8_t LedFrameReport = 0x13;
    static constexpr uint8_t SettingsReport = 0x14;
    static constexpr uint8_t ReadyReport = 0x16;
    static constexpr uint8_t IndicatorReport = 0x18;
    static constexpr uint8_t MacroIndicatorReport = 0x19;
    static constexpr uint8_t KeySlotReport = 0x1A;
    static constexpr uint8_t ColourPreviewReport = 0x20;
    static constexpr uint8_t TickReport = 0x3F;
    static constexpr uint8_t ReadWindowReport = 0x40;
    static constexpr uint8_t LongPageReport = 0x42;  // get: long read; set: key-page write
    static constexpr uint8_t LongDataReport = 0x43;  // set: settings, colours, word
    static constexpr uint8_t ShortPageReport = 0x44; // get: short read; set: key-page write
    static constexpr uint8_t ShortDataReport = 0x45; // set: settings, colours, word
    static constexpr uint8_t UnitReport = 0x46;

    static constexpr size_t LayoutReportBytes = 7;
    static constexpr size_t KeyTableBytes = 256;
    static constexpr size_t IndicatorBytes = 12;   // red, green, blue planes of 4 LEDs
    static constexpr size_t MemoryHeaderBytes = 6; // address (32-bit), length (16-bit)
    static constexpr int MaxLedColumns = 32;       // 8 rows x 32 columns x 3: 768 bytes
    // A not-ready count that never runs out.
    static constexpr int NeverReady = -1;
    // setNotReadyPollsOnce with this address matches any address (previews carry none).
    static constexpr uint32_t AnyAddress = 0xFFFFFFFF;

    KeyboardEmulator(SimModel bus, const KeyboardSimModel& model, const SimSettings& settings);

    const KeyboardSimModel& table() const { return table_; }

    // 16-bit sum of the bytes from seed, wrapping.
    static uint16_t checksum(std::span<const uint8_t> bytes, uint16_t seed);
    // Blocks as the factory writes them into a profile, checksums right: the settings
    // block, the key colour block (the profile's lit keys), one key page ("Button Off").
    std::vector<uint8_t> factorySettings(int profile = 0) const;
    std::vector<uint8_t> factoryColours(int profile = 0) const;
    std::vector<uint8_t> factoryKeyPage() const;
    // Stores the checksum of a block of this model behind its checksummed bytes.
    void sealSettings(std::span<uint8_t> settings) const;
    void sealColours(std::span<uint8_t> colours) const;
    void sealKeyPage(std::span<uint8_t> page) const;
    // Colour block offset of the red byte of a matrix code (green + plane, blue + 2 planes).
    size_t colourCell(uint8_t code) const;

    // Memory, raw: nothing is sealed or checked on the way in.
    std::vector<uint8_t> settings(int profile) const;
    void setSettings(int profile, std::span<const uint8_t> bytes);
    std::vector<uint8_t> colours(int profile) const;
    void setColours(int profile, std::span<const uint8_t> bytes);
    std::vector<uint8_t> keyPage(int profile, int page) const;
    void setKeyPage(int profile, int page, std::span<const uint8_t> bytes);
    std::array<uint8_t, 2> activeWord() const;
    void setActiveWord(uint8_t profile, uint8_t complement);
    // Any bytes of the memory space (0xFF where nothing is mapped), as a read sees them.
    std::vector<uint8_t> memory(uint32_t address, size_t length) const;
    // Factory memory: defaults in every profile, profile 0 active, no preview.
    void factoryReset();

    // Layout and firmware, as the keyboard reports them.
    void setLayoutIndex(uint8_t index); // 0 to 15; 8 and above are built as the first layout
    uint8_t layoutIndex() const;
    void setMemoryProtocol(bool supported);
    // Feature 0x10 answers these bytes instead of the table's (nullopt: the table's again).
    void setLayoutReport(std::optional<std::array<uint8_t, LayoutReportBytes>> bytes);
    // Entry of key element j in feature 0x11 / 0x1A, raw (code + 1 / slot + 1), whatever
    // the layout says.
    void setKeyCodeEntry(int element, uint8_t entry);
    void setKeySlotEntry(int element, uint8_t entry);
    // The reports as they stand.
    std::array<uint8_t, LayoutReportBytes> layoutReport() const;
    std::vector<uint8_t> keyCodeTable() const;
    std::vector<uint8_t> keySlotTable() const;
    std::vector<uint8_t> keyMatrix() const;
    std::vector<uint8_t> ledFrame() const;
    // Indicator LEDs of feature 0x18 (all off until set).
    void setIndicators(const std::array<uint8_t, IndicatorBytes>& planes);
    // LED columns the layout report gives and the LED frame is drawn in, 1 to
    // MaxLedColumns (the table's by default; others are clamped). A key whose code has a
    // column past them stays dark.
    void setLedColumns(int columns);
    // The next gets of 0x13 answer these frames, one each in order (as they are: sized
    // by the test, cut or zero-filled to the report), then the live frame again.
    void queueLedFrames(std::vector<std::vector<uint8_t>> frames);

    // Ready byte (feature 0x16): after every memory command (0x40, 0x46, writes) and
    // every preview (0x14, 0x20) it answers "not ready" this many polls (0 by default;
    // NeverReady: never again until the next command changes it).
    void setNotReadyPolls(int polls);
    // Only the next set of this report at this address (AnyAddress: any) gets polls
    // instead of the usual count.
    void setNotReadyPollsOnce(uint8_t report, uint32_t address, int polls);
    int notReadyAnswers() const;

    // Live state: the settings the keyboard runs (the preview while one is shown, else
    // the active profile's block, or its factory block while that is erased), the colour
    // planes it runs (likewise), what previews brought.
    std::vector<uint8_t> liveSettings() const;
    std::vector<uint8_t> liveColourPlanes() const;
    bool previewOpen() const;  // between commands 33 and 34
    bool previewShown() const; // a 0x14 or 0x20 arrived since the last 35, 7 or power-up
    std::optional<std::vector<uint8_t>> lastSettingsPreview() const;
    std::optional<std::vector<uint8_t>> lastColourPreview() const;
    std::optional<std::array<uint8_t, 2>> lastEndPreviewBytes() const; // data of the last 34
    int macroIndicator() const; // last 0x19 byte, -1 before any
    int64_t lastTick() const;   // last 0x3F count, -1 before any
    // Command codes received, in order (113 included).
    std::vector<uint8_t> commands() const;
    // What the firmware found odd, one line each ("write 0x33000 256 into unit 0x32000,
    // announced 0x33000"): writes refused or ignored, reads off the map, previews
    // outside 33/34. Empty after a host that keeps to the protocol.
    std::vector<std::string> anomalies() const;

    // The keyboard's own keys. A profile key makes that profile active and sends the
    // status report; a lighting key steps the active profile's lighting mode (and turns
    // lighting on), a setting change sets one byte of the active profile's settings
    // block; both reseal the block in memory and send the 0x72 report.
    void userSelectsProfile(int profile);
    void userPressesLightingKey();
    void userChangesSetting(size_t offset, uint8_t value);
    // Sends a status report with any profile byte, memory untouched.
    void sendStatus(uint8_t profile);

    // One line per logged transfer, for sequence checks:
    //   "command 1", "command 34 02 01" (34 with its two data bytes, hex),
    //   "get 10", "get 44", "get 16",
    //   "set 40 0x10000 116" (window: address, length), "set 46 0x33000" (unit),
    //   "set 44 0x33000 256", "set 43 0x11000 362" (writes: address, length),
    //   "set 14", "set 20", "set 19 01" (its byte), "set 3F",
    //   "input 01" (first data byte of an input report, hex).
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
    int runningProfile() const;
    std::vector<uint8_t> liveSettingsNow() const;
    std::vector<uint8_t> liveColoursNow() const;
    std::vector<uint8_t> frameNow() const;
    KeyForm formNow() const;
    std::vector<uint8_t> tableNow(bool slots) const;
    std::vector<uint8_t> codesNow() const; // the matrix code of every key 0x11 gives
    std::vector<uint8_t> matrixNow() const;
    std::array<uint8_t, LayoutReportBytes> layoutNow() const;
    void startBusy(uint8_t report, uint32_t address);
    void dropPreview();
    void note(std::string text);
    int answer(std::span<uint8_t> report, std::span<const uint8_t> data);
    int readWindow(std::span<uint8_t> report);
    int setReadWindow(std::span<const uint8_t> data);
    int announceUnit(std::span<const uint8_t> data);
    int writeMemory(uint8_t report, std::span<const uint8_t> data);
    std::vector<uint8_t> statusReport(uint8_t profile) const;

    const KeyboardSimModel& table_;
    KeyboardSimMemory memory_;
    // Protocol state.
    uint32_t windowAddress_ = 0;
    size_t windowLength_ = 0;
    std::optional<uint32_t> openUnit_;
    bool writing_ = false; // between commands 2 and 7
    // Ready byte.
    int notReadyPolls_ = 0;
    struct OnceRule {
        uint8_t report;
        uint32_t address;
        int polls;
    };
    std::vector<OnceRule> onceRules_;
    int busyPolls_ = 0; // NeverReady or polls left
    int notReadyAnswers_ = 0;
    // Previews.
    bool previewOpen_ = false;
    std::optional<std::vector<uint8_t>> liveSettingsPreview_;
    std::optional<std::vector<uint8_t>> liveColourPreview_;
    std::optional<std::vector<uint8_t>> lastSettingsPreview_;
    std::optional<std::vector<uint8_t>> lastColourPreview_;
    std::optional<std::array<uint8_t, 2>> lastEndPreview_;
    int macroIndicator_ = -1;
    int64_t lastTick_ = -1;
    std::array<uint8_t, IndicatorBytes> indicators_{};
    std::deque<std::vector<uint8_t>> queuedFrames_;
    // Layout.
    uint8_t layoutIndex_ = 0;
    uint8_t ledColumns_ = 0;
    bool memoryProtocol_ = true;
    std::optional<std::array<uint8_t, LayoutReportBytes>> layoutOverride_;
    std::map<int, uint8_t> codeOverrides_;
    std::map<int, uint8_t> slotOverrides_;
    // Log.
    std::vector<uint8_t> commands_;
    std::vector<std::string> anomalies_;
};

} // namespace kovrant::sim
