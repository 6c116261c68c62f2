#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kovrant {

// What the program believes a device's paged memory holds: units (profiles) of equal
// pages. A write sends only the pages that differ from it, and a unit's cache takes the
// new image only once every one of its pages went through, so pages that never arrived
// are sent again by the next write. A unit whose size is not a whole number of pages
// ends in a shorter page.
class PagedMemoryCache {
public:
    PagedMemoryCache(int units, int pagesPerUnit, size_t pageBytes);
    // Units of unitBytes cut into pages of pageBytes, the last one shorter where needed.
    static PagedMemoryCache withUnitBytes(int units, size_t unitBytes, size_t pageBytes);

    int units() const { return units_; }
    int pagesPerUnit() const { return pagesPerUnit_; }
    size_t pageBytes() const { return pageBytes_; }
    size_t unitBytes() const { return unitBytes_; }
    // Where page p starts in its unit, and its size.
    size_t pageOffset(int p) const { return pageBytes_ * size_t(p); }
    size_t pageSize(int p) const;

    std::span<uint8_t> unit(int u);
    std::span<uint8_t> page(int u, int p);
    void store(int u, std::span<const uint8_t> image);

    // The image a unit should hold, and the transfer of one page into the device.
    using ImageOf = std::function<std::span<const uint8_t>(int unit)>;
    using PageWriter = std::function<bool(int unit, int page, std::span<const uint8_t> bytes)>;

    // Writes the pages of one unit that differ from the cache; the cache takes the image
    // once all went through. The first failed page ends the writing: false.
    bool writeUnit(int unit, std::span<const uint8_t> image, const PageWriter& write);
    // Writes every page that differs from the cache, unit by unit. The first failed page
    // ends all writing and answers false.
    bool writeChanged(const ImageOf& imageOf, const PageWriter& write);
    // How many pages writeChanged would send now.
    int countChanged(const ImageOf& imageOf) const;

private:
    PagedMemoryCache(int units, size_t unitBytes, size_t pageBytes, int pagesPerUnit);
    std::span<const uint8_t> wantedPage(std::span<const uint8_t> image, int p) const;

    int units_;
    int pagesPerUnit_;
    size_t pageBytes_;
    size_t unitBytes_;
    std::vector<uint8_t> bytes_;
};

} // namespace kovrant
