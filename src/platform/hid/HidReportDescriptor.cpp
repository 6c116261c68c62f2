/*
 * Parses a HID report descriptor into one HidCaps per top-level collection. Items are walked in
 * order: global items set the current report size, count, id and page, with a bounded push/pop
 * stack; a local usage is kept until the next main item; main items open or close collections or
 * add bits to the tally for their report type and id in the current top-level collection. At the
 * end each tally's bit counts become byte lengths plus one id byte, and unusual but accepted
 * layouts are listed as oddities. Any hard error stops parsing and leaves collections empty.
 */
#include "HidReportDescriptor.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

namespace kovrant::platform {

namespace {

// Limits the Linux HID core also enforces; a descriptor beyond them never reaches
// a hidraw node, so anything larger is malformed input.
constexpr uint32_t MaxReportSizeBits = 256;
constexpr uint32_t MaxReportCount = 12288;
constexpr size_t MaxGlobalStackDepth = 16;
constexpr int MaxCollectionDepth = 64;
constexpr uint64_t MaxReportBytes = 0xFFFE; // the length plus its id byte must fit 16 bits

enum ItemType : uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

enum MainTag : uint8_t {
    Input = 0x8,
    Output = 0x9,
    Collection = 0xA,
    Feature = 0xB,
    EndCollection = 0xC
};

enum GlobalTag : uint8_t {
    UsagePage = 0x0,
    ReportSize = 0x7,
    ReportId = 0x8,
    ReportCount = 0x9,
    Push = 0xA,
    Pop = 0xB,
};

enum LocalTag : uint8_t { Usage = 0x0 };

constexpr uint8_t LongItemPrefix = 0xFE;

// Push and pop copy this whole struct, so a pop restores report id, size, count and page together.
struct GlobalState {
    uint32_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

struct LocalState {
    std::optional<uint32_t> usage;
    bool usageCarriesPage = false; // a four-byte usage names its own page
};

// Bits per (report type, report id) of one top-level collection.
struct CollectionTally {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    // Indexed by HidReportType; the maps are ordered, so report ids come out ascending in HidCaps.
    std::array<std::map<uint8_t, uint64_t>, 3> bits;
};

class Parser {
public:
    explicit Parser(std::span<const uint8_t> descriptor)
        : bytes_(descriptor) {}

    HidDescriptorLayout run() {
        HidDescriptorLayout layout;
        layout.error = parseItems();
        if (layout.error.empty() && depth_ != 0)
            layout.error = "collection not closed at end of descriptor";
        if (layout.error.empty()) {
            layout.collections = finish();
            layout.oddities = oddities();
        }
        return layout;
    }

private:
    std::string parseItems() {
        size_t pos = 0;
        while (pos < bytes_.size()) {
            const uint8_t prefix = bytes_[pos];
            // A long item is prefix, data size byte, tag byte, then data; a size byte of 4 skips 3
            // + 4 = 7 bytes.
            if (prefix == LongItemPrefix) {
                // Long items carry no meaning for report layout; skip them whole.
                if (pos + 2 >= bytes_.size())
                    return "truncated long item at offset " + std::to_string(pos);
                const size_t dataSize = bytes_[pos + 1];
                if (pos + 3 + dataSize > bytes_.size())
                    return "truncated long item at offset " + std::to_string(pos);
                pos += 3 + dataSize;
                continue;
            }
            // Short items: the low two bits select 0, 1, 2 or 4 data bytes (code 3 means four),
            // bits 2-3 the item type and the high nibble the tag, with data little-endian; prefix
            // 0x95 with byte 0x08 is a global Report Count of 8.
            static constexpr std::array<size_t, 4> sizes{0, 1, 2, 4};
            const size_t size = sizes[prefix & 0x3];
            if (pos + 1 + size > bytes_.size())
                return "truncated item at offset " + std::to_string(pos);
            uint32_t value = 0;
            for (size_t i = 0; i < size; ++i)
                value |= uint32_t(bytes_[pos + 1 + i]) << (8 * i);
            const auto type = ItemType((prefix >> 2) & 0x3);
            const uint8_t tag = prefix >> 4;
            std::string error;
            switch (type) {
            case Main:
                error = mainItem(tag, value);
                break;
            case Global:
                error = globalItem(tag, value);
                break;
            case Local:
                localItem(tag, value, size);
                break;
            // Items of the reserved type are skipped by their size like any other short item.
            case Reserved:
                break;
            }
            if (!error.empty())
                return error + " at offset " + std::to_string(pos);
            pos += 1 + size;
        }
        return {};
    }

    std::string mainItem(uint8_t tag, uint32_t value) {
        std::string error;
        switch (tag) {
        case Input:
            error = addReportBits(HidReportType::Input);
            break;
        case Output:
            error = addReportBits(HidReportType::Output);
            break;
        case Feature:
            error = addReportBits(HidReportType::Feature);
            break;
        case Collection:
            error = openCollection();
            break;
        case EndCollection:
            if (depth_ == 0)
                error = "end collection without collection";
            else
                --depth_;
            break;
        default:
            break;
        }
        (void)value;
        // Every main item, a collection included, ends the local scope, so a usage applies only to
        // the next main item.
        local_ = {};
        return error;
    }

    std::string openCollection() {
        if (depth_ >= MaxCollectionDepth)
            return "collections nested too deep";
        // Only top-level collections get a tally; nested ones just deepen the level, and their
        // reports count toward the enclosing top-level collection.
        if (depth_ == 0) {
            CollectionTally tally;
            const uint32_t usage = local_.usage.value_or(0);
            tally.usage = uint16_t(usage & 0xFFFF);
            // A four-byte usage holds its page in the high 16 bits: 0x000C0001 gives page 0x000C
            // and usage 0x0001. Otherwise the current Usage Page applies.
            tally.usagePage =
                uint16_t(local_.usageCarriesPage ? usage >> 16 : global_.usagePage & 0xFFFF);
            tallies_.push_back(std::move(tally));
        }
        ++depth_;
        return {};
    }

    std::string addReportBits(HidReportType type) {
        // The limits are checked before the depth test, so reports outside any collection can
        // still fail the parse.
        if (global_.reportSize > MaxReportSizeBits)
            return "report size too large";
        if (global_.reportCount > MaxReportCount)
            return "report count too large";
        if (depth_ == 0) {
            // The kernel files such reports under no application; no interface of ours
            // owns them, so they stay out of every collection's lengths.
            reportsOutsideCollections_ = true;
            return {};
        }
        // Both factors are bounded, so the product fits 64 bits easily; size 8 and count 64 add
        // 512 bits.
        const uint64_t added = uint64_t(global_.reportSize) * global_.reportCount;
        if (added == 0)
            return {};
        // Bits accumulate per report id, so several main items under one id form one report, and
        // the length limit applies to the running total.
        uint64_t& bits = tallies_.back().bits[size_t(type)][global_.reportId];
        bits += added;
        if ((bits + 7) / 8 > MaxReportBytes)
            return "report too long";
        return {};
    }

    std::string globalItem(uint8_t tag, uint32_t value) {
        switch (tag) {
        case UsagePage:
            global_.usagePage = value;
            break;
        case ReportSize:
            global_.reportSize = value;
            break;
        case ReportCount:
            global_.reportCount = value;
            break;
        case ReportId:
            // Zero is the key this parser uses for reports without an id, and an id must fit one
            // byte, so both end the parse.
            if (value == 0 || value > 0xFF)
                return "invalid report id";
            global_.reportId = uint8_t(value);
            break;
        case Push:
            if (stack_.size() >= MaxGlobalStackDepth)
                return "push too deep";
            stack_.push_back(global_);
            break;
        case Pop:
            if (stack_.empty())
                return "pop without push";
            global_ = stack_.back();
            stack_.pop_back();
            break;
        default:
            break;
        }
        return {};
    }

    void localItem(uint8_t tag, uint32_t value, size_t size) {
        // A collection takes the first usage declared before it, as the kernel does.
        if (tag != Usage || local_.usage)
            return;
        // A usage of one or two bytes holds only the usage id; only a four-byte one is read as
        // page and id.
        local_.usage = value;
        local_.usageCarriesPage = size == 4;
    }

    // Reports declared before any report id, or after a pop back to none, go out without
    // an id byte: the kernel takes them as report 0 beside the numbered ones.
    bool mixesReportIds() const {
        bool withoutId = false;
        bool withId = false;
        // Checked across all collections and report types, so one collection without ids and
        // another with them still count as mixed.
        for (const CollectionTally& tally : tallies_)
            for (const auto& perId : tally.bits)
                for (const auto& entry : perId)
                    (entry.first == 0 ? withoutId : withId) = true;
        return withoutId && withId;
    }

    std::vector<std::string> oddities() const {
        std::vector<std::string> found;
        if (reportsOutsideCollections_)
            found.emplace_back("reports outside any collection left out");
        if (mixesReportIds())
            found.emplace_back("reports without an id beside numbered ones read as report 0");
        return found;
    }

    std::vector<HidCaps> finish() const {
        std::vector<HidCaps> result;
        for (const CollectionTally& tally : tallies_) {
            HidCaps caps;
            caps.usagePage = tally.usagePage;
            caps.usage = tally.usage;
            fill(tally.bits[size_t(HidReportType::Input)], caps.inputReportLength,
                 caps.inputReportIds);
            fill(tally.bits[size_t(HidReportType::Output)], caps.outputReportLength,
                 caps.outputReportIds);
            fill(tally.bits[size_t(HidReportType::Feature)], caps.featureReportLength,
                 caps.featureReportIds);
            result.push_back(std::move(caps));
        }
        return result;
    }

    // Length is the longest report in bytes, rounded up, plus one id byte even without ids: ids 1
    // with 20 bits and 2 with 8 bits give ids [1, 2] and length 3 + 1 = 4. No reports give length
    // 0.
    static void fill(const std::map<uint8_t, uint64_t>& perId, uint16_t& length,
                     std::vector<uint8_t>& ids) {
        uint64_t longest = 0;
        for (const auto& [id, bits] : perId) {
            ids.push_back(id);
            longest = std::max(longest, (bits + 7) / 8);
        }
        length = ids.empty() ? 0 : uint16_t(longest + 1);
    }

    std::span<const uint8_t> bytes_;
    GlobalState global_;
    std::vector<GlobalState> stack_;
    LocalState local_;
    int depth_ = 0;
    bool reportsOutsideCollections_ = false;
    std::vector<CollectionTally> tallies_;
};

} // namespace

// Each call uses a fresh Parser, so no state carries over between descriptors.
HidDescriptorLayout parseReportDescriptor(std::span<const uint8_t> descriptor) {
    return Parser(descriptor).run();
}

} // namespace kovrant::platform
