#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace kovrant {

// One saved copy of a device's own settings block while light sync paints over it.
class SettingsBackup {
public:
    bool held() const { return held_; }
    void hold(std::span<const uint8_t> block) {
        saved_.assign(block.begin(), block.end());
        held_ = true;
    }
    // Puts the saved block back and forgets it; false when none was held.
    bool restore(std::span<uint8_t> block) {
        if (!held_)
            return false;
        std::copy_n(saved_.begin(), std::min(saved_.size(), block.size()), block.begin());
        drop();
        return true;
    }
    void drop() {
        held_ = false;
        saved_.clear();
    }

private:
    bool held_ = false;
    std::vector<uint8_t> saved_;
};

} // namespace kovrant
