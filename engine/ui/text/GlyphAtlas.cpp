/*
 * Packs glyph images into square pages, in rows called shelves, and counts changes so that a
 * renderer can tell when to upload. Add checks the image, asks TryPlace for a spot on the newest
 * page and, if there is none, opens a page and asks again. Opening a page drops the shelves of the
 * one before, whose leftover space then stays unused.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

// A shelf takes images up to this much shorter than itself before a closer-fitting shelf is opened.
constexpr float ShelfSlack = 1.25f;

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize) : _pageSize(pageSize) {
    if (pageSize < 16 || pageSize > 8192)
        throw std::invalid_argument(fmt::format("glyph atlas page size {} is outside 16 to 8192", pageSize));
}

const GlyphAtlas::Page& GlyphAtlas::GetPage(int index) const {
    if (index < 0 || index >= PageCount())
        throw std::out_of_range(fmt::format("glyph atlas has no page {} (it has {})", index, PageCount()));
    return _pages[static_cast<std::size_t>(index)];
}

GlyphAtlas::Region GlyphAtlas::Add(int width, int height, std::span<const std::uint8_t> pixels) {
    // Both checks come before any change, so a refused image leaves pages and revisions untouched.
    if (width <= 0 || height <= 0 || width > LargestImageSide() || height > LargestImageSide())
        throw std::invalid_argument(
            fmt::format("glyph image of {}x{} does not fit an atlas page of {}", width, height, _pageSize));
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument(
            fmt::format("glyph image of {}x{} came with {} pixels", width, height, pixels.size()));

    Region region;
    if (!TryPlace(width, height, region)) {
        OpenPage();
        // Cannot fail on an empty page, since the size check left room for the gutters.
        TryPlace(width, height, region);
    }
    Page& page = _pages[static_cast<std::size_t>(region.page)];
    for (int row = 0; row < height; ++row) {
        auto from = pixels.begin() + static_cast<std::ptrdiff_t>(row) * width;
        auto to =
            page.pixels.begin() + static_cast<std::ptrdiff_t>(region.position.y + row) * page.width + region.position.x;
        std::copy(from, from + width, to);
    }
    ++page.revision;
    ++_revision;
    return region;
}

bool GlyphAtlas::TryPlace(int width, int height, Region& region) {
    if (_pages.empty()) return false;
    const int newest = PageCount() - 1;
    // One gutter is enough across because a shelf starts with its left one already used; the
    // height carries both.
    const int needWidth = width + Gutter;
    const int needHeight = height + 2 * Gutter;
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves) {
        if (shelf.page != newest || shelf.height < needHeight || shelf.usedWidth + needWidth > _pageSize) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    // For a needed height of 20, a shelf of up to 25 is taken and one of 26 is loose.
    const bool loose = best && static_cast<float>(best->height) > static_cast<float>(needHeight) * ShelfSlack;
    if (!best || loose) {
        // A loose shelf is still better than a new page.
        if (_usedHeight + needHeight > _pageSize) {
            if (!best) return false;
        } else {
            _shelves.push_back({newest, _usedHeight, needHeight, Gutter});
            _usedHeight += needHeight;
            // push_back may move the shelves, so the pointer is taken afresh.
            best = &_shelves.back();
        }
    }
    region.page = newest;
    region.position = {best->usedWidth, best->y + Gutter};
    region.size = {width, height};
    best->usedWidth += needWidth;
    return true;
}

void GlyphAtlas::OpenPage() {
    Page page;
    page.width = _pageSize;
    page.height = _pageSize;
    // Zero fill keeps the gutters empty, as Add writes just the image itself.
    page.pixels.assign(static_cast<std::size_t>(_pageSize) * static_cast<std::size_t>(_pageSize), 0);
    _pages.push_back(std::move(page));
    _shelves.clear();
    _usedHeight = 0;
    ++_revision;
}

}  // namespace engine
