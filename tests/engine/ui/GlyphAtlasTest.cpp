/*
 * Packs images of mixed sizes into small atlas pages, then reads the pages back to see that
 * nothing was overwritten or moved. Each image is filled with a value of its own, so a stray pixel
 * shows up as a mismatch. Sizes and buffers that do not fit must throw.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/text/GlyphAtlas.h"

using namespace engine;

namespace {

bool Overlap(const GlyphAtlas::Region& a, const GlyphAtlas::Region& b) {
    if (a.page != b.page) return false;
    // Boxes that only touch do not overlap: one at x = 1 with width 5 ends where one at x = 6
    // begins, and 6 < 6 is false.
    return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
           a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

}  // namespace

TEST(GlyphAtlas, PacksWithoutOverlapAndOpensPagesWhenFull) {
    GlyphAtlas atlas(64);
    std::vector<GlyphAtlas::Region> regions;
    std::uint64_t revision = atlas.Revision();
    // Mixed heights, so that several shelves open, until the images need a third page.
    for (int i = 0; i < 60; ++i) {
        // Widths run from 5 to 11 and heights from 6 to 16. For i = 3 the image is 8 by 10 and
        // filled with 4.
        const int w = 5 + i % 7, h = 6 + (i * 5) % 11;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h), static_cast<std::uint8_t>(i + 1));
        const GlyphAtlas::Region r = atlas.Add(w, h, pixels);
        EXPECT_GT(atlas.Revision(), revision);
        revision = atlas.Revision();
        EXPECT_GE(r.position.x, 1);
        EXPECT_GE(r.position.y, 1);
        // With the checks above, this keeps a border of one pixel free around the 64-pixel page:
        // images lie within pixels 1 to 62.
        EXPECT_LE(r.position.x + w, 63);
        EXPECT_LE(r.position.y + h, 63);
        for (const auto& other : regions) ASSERT_FALSE(Overlap(r, other)) << i;
        regions.push_back(r);
    }
    ASSERT_GE(atlas.PageCount(), 3);
    // Each image is still intact where its region says, so earlier UVs stay valid as pages are added.
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto& r = regions[i];
        const GlyphAtlas::Page& page = atlas.GetPage(r.page);
        for (int y = 0; y < r.size.y; ++y)
            for (int x = 0; x < r.size.x; ++x)
                ASSERT_EQ(page.pixels[static_cast<std::size_t>((r.position.y + y) * 64 + r.position.x + x)], i + 1);
    }
    // A page is only written while it is the newest.
    EXPECT_EQ(atlas.GetPage(0).revision, static_cast<std::uint64_t>(std::count_if(
                                             regions.begin(), regions.end(), [](auto& r) { return r.page == 0; })));
}

TEST(GlyphAtlas, RejectsImagesItCannotHold) {
    GlyphAtlas atlas(32);
    std::vector<std::uint8_t> big(40 * 4);
    EXPECT_THROW(atlas.Add(40, 4, big), std::invalid_argument);
    std::vector<std::uint8_t> few(3);
    EXPECT_THROW(atlas.Add(2, 2, few), std::invalid_argument);
    // Both calls to Add threw before this, so no page has been opened and even index 0 is out of
    // range.
    EXPECT_THROW(atlas.GetPage(0), std::out_of_range);
    EXPECT_THROW(GlyphAtlas(4), std::invalid_argument);
}
