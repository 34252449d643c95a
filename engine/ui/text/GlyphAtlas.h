#pragma once
// Single-channel glyph images of every font, packed into fixed-size pages for the renderer to upload.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GlyphAtlas final {
public:
    struct Page {
        int width = 0, height = 0;
        // Row 0 is the bottom (texture coordinate v = 0), as a GL upload reads it.
        std::vector<std::uint8_t> pixels;
        // Goes up each time a glyph is added to this page: upload again when it differs from the last upload's.
        std::uint64_t revision = 0;
    };

    // Where an added image lives, in pixels of its page.
    struct Region {
        int page = -1;
        IVec2 position{0};
        IVec2 size{0};
    };

    // Pages are square; a full page is never grown (that would move the UVs of quads already made) but a new
    // one is opened.
    explicit GlyphAtlas(int pageSize = 1024);

    // Copies an image whose rows run bottom first. Throws std::invalid_argument for one larger than a page.
    Region Add(int width, int height, std::span<const std::uint8_t> pixels);

    int PageSize() const { return _pageSize; }
    // The widest and tallest image a page takes, with its gutter.
    int LargestImageSide() const { return _pageSize - 2 * Gutter; }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    const Page& GetPage(int index) const;
    // Goes up whenever any page changes or a page is opened.
    std::uint64_t Revision() const { return _revision; }

    // Texture coordinates of a point given in pixels of a page.
    Vec2 ToUv(Vec2 pixel) const { return pixel / static_cast<float>(_pageSize); }

private:
    // Empty pixels between images, so that filtering at a glyph's edge never reads its neighbour.
    static constexpr int Gutter = 1;

    // A row of images of similar height, filled left to right.
    struct Shelf {
        int page, y, height, usedWidth;
    };

    bool TryPlace(int width, int height, Region& region);
    void OpenPage();

    int _pageSize;
    std::vector<Page> _pages;
    std::vector<Shelf> _shelves;
    // Height used by shelves on the newest page; older pages take no new shelves.
    int _usedHeight = 0;
    std::uint64_t _revision = 0;
};

}  // namespace engine
