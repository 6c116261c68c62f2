#include "PagedMemoryCache.h"

#include <algorithm>
#include <cstring>

namespace kovrant {

PagedMemoryCache::PagedMemoryCache(int units, int pagesPerUnit, size_t pageBytes)
    : units_(units)
    , pagesPerUnit_(pagesPerUnit)
    , pageBytes_(pageBytes)
    , bytes_(size_t(units) * size_t(pagesPerUnit) * pageBytes, 0) {}

std::span<uint8_t> PagedMemoryCache::unit(int u) {
    return std::span(bytes_).subspan(size_t(u) * unitBytes(), unitBytes());
}

std::span<uint8_t> PagedMemoryCache::page(int u, int p) {
    return unit(u).subspan(size_t(p) * pageBytes_, pageBytes_);
}

void PagedMemoryCache::store(int u, std::span<const uint8_t> image) {
    std::memcpy(unit(u).data(), image.data(), std::min(image.size(), unitBytes()));
}

bool PagedMemoryCache::writeChanged(const ImageOf& imageOf, const PageWriter& write) {
    for (int u = 0; u < units_; ++u) {
        const std::span<const uint8_t> image = imageOf(u);
        for (int p = 0; p < pagesPerUnit_; ++p) {
            const auto wanted = image.subspan(size_t(p) * pageBytes_, pageBytes_);
            if (std::equal(wanted.begin(), wanted.end(), page(u, p).begin()))
                continue;
            if (!write(u, p, wanted))
                return false;
        }
        store(u, image);
    }
    return true;
}

int PagedMemoryCache::countChanged(const ImageOf& imageOf) const {
    auto* self = const_cast<PagedMemoryCache*>(this);
    int changed = 0;
    for (int u = 0; u < units_; ++u) {
        const std::span<const uint8_t> image = imageOf(u);
        for (int p = 0; p < pagesPerUnit_; ++p) {
            const auto wanted = image.subspan(size_t(p) * pageBytes_, pageBytes_);
            changed += !std::equal(wanted.begin(), wanted.end(), self->page(u, p).begin());
        }
    }
    return changed;
}

} // namespace kovrant
