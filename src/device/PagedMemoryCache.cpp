/*
 * Keeps a byte copy of each unit of a device's paged memory and sends only the pages whose wanted
 * bytes differ from that copy. Callers supply the wanted image through ImageOf and the transfer
 * through PageWriter. writeUnit compares, writes and then adopts the image, and writeChanged runs
 * it unit by unit. countChanged makes the same comparison without writing. Every image must cover
 * a whole unit, because pages are cut from it with subspan.
 */
#include "PagedMemoryCache.h"

#include <algorithm>
#include <cstring>

namespace kovrant {

PagedMemoryCache::PagedMemoryCache(int units, int pagesPerUnit, size_t pageBytes)
    : PagedMemoryCache(units, pageBytes * size_t(pagesPerUnit), pageBytes, pagesPerUnit) {}

PagedMemoryCache::PagedMemoryCache(int units, size_t unitBytes, size_t pageBytes, int pagesPerUnit)
    : units_(units)
    , pagesPerUnit_(pagesPerUnit)
    , pageBytes_(pageBytes)
    , unitBytes_(unitBytes)
    , bytes_(size_t(units) * unitBytes, 0) {}

PagedMemoryCache PagedMemoryCache::withUnitBytes(int units, size_t unitBytes, size_t pageBytes) {
    // Page count is rounded up: 1000-byte units with 256-byte pages give 4 pages, the last one 232
    // bytes.
    return PagedMemoryCache(units, unitBytes, pageBytes,
                            int((unitBytes + pageBytes - 1) / pageBytes));
}

size_t PagedMemoryCache::pageSize(int p) const {
    // Only the final page can be shorter. In the example above, page 3 starts at 768 and gets
    // min(256, 232) = 232 bytes.
    return std::min(pageBytes_, unitBytes_ - pageOffset(p));
}

std::span<uint8_t> PagedMemoryCache::unit(int u) {
    return std::span(bytes_).subspan(size_t(u) * unitBytes_, unitBytes_);
}

std::span<uint8_t> PagedMemoryCache::page(int u, int p) {
    return unit(u).subspan(pageOffset(p), pageSize(p));
}

std::span<const uint8_t> PagedMemoryCache::wantedPage(std::span<const uint8_t> image, int p) const {
    return image.subspan(pageOffset(p), pageSize(p));
}

void PagedMemoryCache::store(int u, std::span<const uint8_t> image) {
    std::memcpy(unit(u).data(), image.data(), std::min(image.size(), unitBytes()));
}

bool PagedMemoryCache::writeUnit(int u, std::span<const uint8_t> image, const PageWriter& write) {
    for (int p = 0; p < pagesPerUnit_; ++p) {
        const auto wanted = wantedPage(image, p);
        // A page equal to the cache is skipped, so a retry after a failure sends only what is
        // still different.
        if (std::equal(wanted.begin(), wanted.end(), page(u, p).begin()))
            continue;
        if (!write(u, p, wanted))
            return false;
    }
    // The cache is updated only after every page went through. After a failure it keeps the old
    // bytes and the next write resends the unsent pages.
    store(u, image);
    return true;
}

bool PagedMemoryCache::writeChanged(const ImageOf& imageOf, const PageWriter& write) {
    for (int u = 0; u < units_; ++u)
        if (!writeUnit(u, imageOf(u), write))
            return false;
    return true;
}

int PagedMemoryCache::countChanged(const ImageOf& imageOf) const {
    // page() has only a non-const overload. It is used here just to read the bytes, so the cache
    // is not modified.
    auto* self = const_cast<PagedMemoryCache*>(this);
    int changed = 0;
    for (int u = 0; u < units_; ++u) {
        const std::span<const uint8_t> image = imageOf(u);
        for (int p = 0; p < pagesPerUnit_; ++p) {
            const auto wanted = wantedPage(image, p);
            // Counts each differing page once: false and true add 0 and 1.
            changed += !std::equal(wanted.begin(), wanted.end(), self->page(u, p).begin());
        }
    }
    return changed;
}

} // namespace kovrant
