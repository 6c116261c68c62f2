#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace kovrant {

// The buffer of one feature transfer: the report id and length data bytes. Transfers of
// up to 1024 data bytes, nearly all of them, stay off the heap.
class FeatureBuffer {
public:
    static constexpr size_t InlineDataBytes = 1024;

    FeatureBuffer(uint8_t reportId, size_t dataBytes)
        : size_(dataBytes + 1)
        , heap_(dataBytes > InlineDataBytes ? std::make_unique<uint8_t[]>(size_) : nullptr) {
        bytes()[0] = reportId;
    }

    std::span<uint8_t> bytes() { return {heap_ ? heap_.get() : inline_.data(), size_}; }
    std::span<uint8_t> data() { return bytes().subspan(1); }
    bool onHeap() const { return heap_ != nullptr; }

private:
    size_t size_;
    std::array<uint8_t, InlineDataBytes + 1> inline_{};
    std::unique_ptr<uint8_t[]> heap_;
};

} // namespace kovrant
