// The distance field worked out from a glyph's outline is FreeType's own field of that outline, to 3 levels of 255,
// laid out as FreeType lays it out, with the sign of the glyph's coverage: for the cubic curves of an OpenType font
// and the conic ones of a TrueType font.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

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

FieldImage OursOf(FT_GlyphSlot slot) {
    FieldImage ours;
    EXPECT_TRUE(FieldFromOutline(slot->outline, static_cast<int>(Font::FieldSpread), 1024, ours));
    return ours;
}

// FreeType's own field of the loaded glyph, laid out as ours (rows bottom up); the slot then holds it.
FieldImage TheirsOf(FT_GlyphSlot slot) {
    FieldImage theirs;
    EXPECT_EQ(FT_Render_Glyph(slot, FT_RENDER_MODE_SDF), 0);
    const FT_Bitmap& b = slot->bitmap;
    theirs.width = static_cast<int>(b.width);
    theirs.height = static_cast<int>(b.rows);
    theirs.left = slot->bitmap_left;
    theirs.top = slot->bitmap_top;
    theirs.pixels.resize(static_cast<size_t>(theirs.width) * static_cast<size_t>(theirs.height));
    for (int row = 0; row < theirs.height; ++row)
        for (int col = 0; col < theirs.width; ++col)
            theirs.pixels[static_cast<size_t>(theirs.height - 1 - row) * static_cast<size_t>(theirs.width) +
                          static_cast<size_t>(col)] = b.buffer[row * b.pitch + col];
    return theirs;
}

std::uint8_t At(const FieldImage& f, int row, int col) {
    return f.pixels.at(static_cast<size_t>(row) * static_cast<size_t>(f.width) + static_cast<size_t>(col));
}

// Ours against FreeType's, pixel by pixel. FreeType's own field has a lone wrong pixel here and there, well off from
// all four of its neighbours (a level of about 160 among 95s beside a corner): ours is then the neighbours' mean.
void CompareFields(const FieldImage& mine, const FieldImage& theirs) {
    ASSERT_EQ(mine.width, theirs.width);
    ASSERT_EQ(mine.height, theirs.height);
    ASSERT_EQ(mine.left, theirs.left);
    ASSERT_EQ(mine.top, theirs.top);
    int off = 0;
    long total = 0;
    for (int row = 0; row < mine.height; ++row)
        for (int col = 0; col < mine.width; ++col) {
            const int a = At(theirs, row, col), b = At(mine, row, col);
            total += std::abs(a - b);
            if (std::abs(a - b) <= 3) continue;
            ++off;
            ASSERT_TRUE(row > 0 && col > 0 && row + 1 < mine.height && col + 1 < mine.width) << row << ", " << col;
            const int around = (At(theirs, row - 1, col) + At(theirs, row + 1, col) + At(theirs, row, col - 1) +
                                At(theirs, row, col + 1)) /
                               4;
            EXPECT_LE(std::abs(b - around), 6) << "at " << row << ", " << col << ": ours " << b << ", theirs " << a;
            EXPECT_GT(std::abs(a - around), 20) << "at " << row << ", " << col;
        }
    EXPECT_LE(off, 2);
    EXPECT_LT(static_cast<double>(total) / (mine.width * mine.height), 0.75);
}

// Pixels of the loaded glyph's coverage, drawn by FreeType's rasteriser at the same size, that are plainly inside or
// plainly outside while the field says otherwise; the slot then holds the coverage. Plainly: the pixel and its four
// neighbours all nearly full or nearly empty, as a pixel mostly covered may have its centre in a notch.
int WrongSigns(FT_GlyphSlot slot, const FieldImage& field) {
    EXPECT_EQ(FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL), 0);
    const FT_Bitmap& cover = slot->bitmap;
    const int dx = slot->bitmap_left - field.left, dy = field.top - slot->bitmap_top;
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
            wrong += (least >= 224) != (At(field, field.height - 1 - (row + dy), col + dx) >= 128);
        }
    return wrong;
}

bool Load(FT_Face face, FT_Long index) {
    return FT_Load_Glyph(face, static_cast<FT_UInt>(index), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
}

struct Compared {
    int glyphs = 0, againstTheirs = 0;
};

// Glyphs by index through the font, every one with an outline compared with its coverage, and with FreeType's field
// where that field has the coverage's sign (an icon's contour turned the other way gets FreeType's sign wrong).
Compared CompareGlyphs(const std::string& path, int step) {
    Face f(path);
    Compared compared;
    if (!f.face) return compared;
    for (FT_Long index = 1; index < f.face->num_glyphs; index += step) {
        SCOPED_TRACE(path + " glyph " + std::to_string(index));
        if (!Load(f.face, index) || f.face->glyph->outline.n_contours == 0 ||
            (f.face->glyph->outline.flags & FT_OUTLINE_OVERLAP))
            continue;
        const FieldImage mine = OursOf(f.face->glyph);
        const FieldImage theirs = TheirsOf(f.face->glyph);
        EXPECT_TRUE(Load(f.face, index));
        if (WrongSigns(f.face->glyph, theirs) == 0) {
            CompareFields(mine, theirs);
            ++compared.againstTheirs;
        }
        EXPECT_TRUE(Load(f.face, index));
        EXPECT_EQ(WrongSigns(f.face->glyph, mine), 0);
        ++compared.glyphs;
    }
    return compared;
}

// The text fonts' cubic curves and the icon font's conic ones.
TEST(OutlineField, IsFreeTypesFieldOfTheOutlineWithTheSignOfItsCoverage) {
    // Many of the icons' outlines are marked as overlapping, and go through their coverage.
    for (const auto& [path, step] : {std::pair{InterRegular, 23}, {InterBold, 29}, {IconFont, 29}}) {
        const Compared compared = CompareGlyphs(path, step);
        EXPECT_GT(compared.glyphs, 50) << path;
        // Of the text fonts every glyph, of the icons most.
        EXPECT_GE(compared.againstTheirs, compared.glyphs * 4 / 5) << path;
    }
    // An icon of whose three contours one turns the other way: FreeType's own field has most of the space beside
    // that one inside.
    Face icons(IconFont);
    const FT_UInt compass = FT_Get_Name_Index(icons.face, "math-compass");
    ASSERT_NE(compass, 0u);
    ASSERT_TRUE(Load(icons.face, compass));
    const FieldImage mine = OursOf(icons.face->glyph);
    const FieldImage theirs = TheirsOf(icons.face->glyph);
    ASSERT_TRUE(Load(icons.face, compass));
    EXPECT_GT(WrongSigns(icons.face->glyph, theirs), 100);
    ASSERT_TRUE(Load(icons.face, compass));
    EXPECT_EQ(WrongSigns(icons.face->glyph, mine), 0);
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
