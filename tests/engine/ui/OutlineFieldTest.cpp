// The distance field worked out from a glyph's outline is FreeType's own field of that outline, to a level or two,
// laid out as FreeType lays it out: for the cubic curves of an OpenType font and the conic ones of a TrueType font.

#include <algorithm>
#include <cstdlib>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <gtest/gtest.h>

#include "TextFixture.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/OutlineField.h"

using namespace engine;
using namespace engine::test;

namespace {

struct Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    explicit Face(const std::string& path) {
        EXPECT_EQ(FT_Init_FreeType(&library), 0);
        EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path;
        FT_UInt spread = static_cast<FT_UInt>(Font::FieldSpread);
        FT_Property_Set(library, "sdf", "spread", &spread);
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(Font::FieldPixelsPerEm));
    }
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// The loaded glyph's field, ours against FreeType's, pixel by pixel.
void CompareLoaded(FT_GlyphSlot slot) {
    FieldImage mine;
    ASSERT_TRUE(FieldFromOutline(slot->outline, static_cast<int>(Font::FieldSpread), 1024, mine));
    ASSERT_EQ(FT_Render_Glyph(slot, FT_RENDER_MODE_SDF), 0);
    const FT_Bitmap& theirs = slot->bitmap;
    ASSERT_EQ(mine.width, static_cast<int>(theirs.width));
    ASSERT_EQ(mine.height, static_cast<int>(theirs.rows));
    ASSERT_EQ(mine.left, slot->bitmap_left);
    ASSERT_EQ(mine.top, slot->bitmap_top);
    // FreeType's own field has a lone wrong pixel here and there, well off from all four of its neighbours (a level
    // of about 160 among 95s beside a corner): ours is then the neighbours' mean.
    auto theirsAt = [&](int row, int col) { return static_cast<int>(theirs.buffer[row * theirs.pitch + col]); };
    int off = 0;
    long total = 0;
    for (int row = 0; row < mine.height; ++row)
        for (int col = 0; col < mine.width; ++col) {
            // Theirs run top down, ours bottom up.
            const int a = theirsAt(row, col);
            const int b = mine.pixels.at(static_cast<size_t>(mine.height - 1 - row) * static_cast<size_t>(mine.width) +
                                         static_cast<size_t>(col));
            total += std::abs(a - b);
            if (std::abs(a - b) <= 3) continue;
            ++off;
            ASSERT_TRUE(row > 0 && col > 0 && row + 1 < mine.height && col + 1 < mine.width) << row << ", " << col;
            const int around =
                (theirsAt(row - 1, col) + theirsAt(row + 1, col) + theirsAt(row, col - 1) + theirsAt(row, col + 1)) / 4;
            EXPECT_LE(std::abs(b - around), 6) << "at " << row << ", " << col << ": ours " << b << ", theirs " << a;
            EXPECT_GT(std::abs(a - around), 20) << "at " << row << ", " << col;
        }
    EXPECT_LE(off, 2);
    EXPECT_LT(static_cast<double>(total) / (mine.width * mine.height), 0.75);
}

// The loaded glyph's field against its coverage, drawn by FreeType's rasteriser at the same size: wherever a pixel is
// plainly inside or plainly outside, the field says so. FreeType's own field takes the sign from each contour's
// turning, and gets a contour turned the other way wrong.
void CompareSign(FT_GlyphSlot slot) {
    FieldImage mine;
    ASSERT_TRUE(FieldFromOutline(slot->outline, static_cast<int>(Font::FieldSpread), 1024, mine));
    ASSERT_EQ(FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL), 0);
    const FT_Bitmap& cover = slot->bitmap;
    const int dx = slot->bitmap_left - mine.left, dy = mine.top - slot->bitmap_top;
    // Plainly: the pixel and its four neighbours all nearly full or nearly empty, as a pixel mostly covered may
    // have its centre in a notch.
    const int w = static_cast<int>(cover.width), h = static_cast<int>(cover.rows);
    auto at = [&](int row, int col) {
        return row < 0 || col < 0 || row >= h || col >= w ? 0 : static_cast<int>(cover.buffer[row * cover.pitch + col]);
    };
    int wrong = 0;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const int least =
                std::min({at(row, col), at(row - 1, col), at(row + 1, col), at(row, col - 1), at(row, col + 1)});
            const int most =
                std::max({at(row, col), at(row - 1, col), at(row + 1, col), at(row, col - 1), at(row, col + 1)});
            if (least < 224 && most > 32) continue;
            const int field =
                mine.pixels.at(static_cast<size_t>(mine.height - 1 - (row + dy)) * static_cast<size_t>(mine.width) +
                               static_cast<size_t>(col + dx));
            wrong += (least >= 224) != (field >= 128);
        }
    EXPECT_EQ(wrong, 0);
}

// Glyphs by index through the font, every one with an outline compared; how many were.
int CompareGlyphs(const std::string& path, int step, bool againstTheirField) {
    Face f(path);
    if (!f.face) return 0;
    int compared = 0;
    for (FT_Long index = 1; index < f.face->num_glyphs; index += step) {
        SCOPED_TRACE(path + " glyph " + std::to_string(index));
        if (FT_Load_Glyph(f.face, static_cast<FT_UInt>(index), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            f.face->glyph->outline.n_contours == 0 || (f.face->glyph->outline.flags & FT_OUTLINE_OVERLAP))
            continue;
        if (againstTheirField) {
            CompareLoaded(f.face->glyph);
            FT_Load_Glyph(f.face, static_cast<FT_UInt>(index), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        }
        CompareSign(f.face->glyph);
        ++compared;
    }
    return compared;
}

// The text fonts' glyphs against FreeType's field and their coverage; the icons, some of whose contours turn the
// other way, against their coverage.
TEST(OutlineField, IsFreeTypesFieldOfTheOutlineWithTheSignOfItsCoverage) {
    EXPECT_GT(CompareGlyphs(InterRegular, 23, true), 50);
    EXPECT_GT(CompareGlyphs(InterBold, 29, true), 50);
    EXPECT_GT(CompareGlyphs(IconFont, 61, false), 20);
    // An icon of whose three contours one turns the other way: FreeType's own field has most of the space beside
    // that one inside.
    Face icons(IconFont);
    const FT_UInt compass = FT_Get_Name_Index(icons.face, "math-compass");
    ASSERT_NE(compass, 0u);
    ASSERT_EQ(FT_Load_Glyph(icons.face, compass, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    CompareSign(icons.face->glyph);
}

// An outline without points, and one of a damaged font that reaches a million pixels, give no field, and the large
// one takes no memory for it.
TEST(OutlineField, AnOutlineWithoutPointsOrTooLargeHasNoField) {
    FT_Outline empty{};
    FieldImage image;
    EXPECT_FALSE(FieldFromOutline(empty, 8, 1024, image));

    FT_Vector points[3] = {{0, 0}, {64L * 1000000, 0}, {0, 64L * 30}};
    char tags[3] = {FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_ON};
    short ends[1] = {2};
    FT_Outline huge{};
    huge.n_points = 3;
    huge.n_contours = 1;
    huge.points = points;
    huge.tags = tags;
    huge.contours = ends;
    EXPECT_FALSE(FieldFits(huge, 8, 1024));
    EXPECT_FALSE(FieldFromOutline(huge, 8, 1024, image));
    EXPECT_TRUE(image.pixels.empty());
    points[1].x = 64L * 900;
    EXPECT_TRUE(FieldFromOutline(huge, 8, 1024, image));
    EXPECT_EQ(image.width, 900 + 16);
    EXPECT_EQ(image.height, 30 + 16);
}

}  // namespace
