#pragma once
// A glyph's signed distance field worked out from its outline, flattened into short lines.

#include <cstdint>
#include <vector>

struct FT_Outline_;

namespace engine {

struct FieldImage {
    int width = 0, height = 0;
    // Of the image's top left corner, in pixels from the glyph's origin, y up.
    int left = 0, top = 0;
    // Rows bottom up, as the atlas takes them: 128 on the outline, rising by 128 per `spread` pixels into the glyph and
    // falling out of it.
    std::vector<std::uint8_t> pixels;
};

// Whether the field of an outline given in 26.6 pixels, reaching `spread` pixels out from its bounds on every side,
// is at most `mostSide` pixels wide and tall: a damaged outline may reach millions of pixels.
bool FieldFits(const FT_Outline_& outline, int spread, int mostSide);

// That field. Curves are flattened to within a fiftieth of a pixel and every pixel takes its distance to the nearest
// line, its sign from the outline's fill rule. Contours that overlap each other give a wrong field inside the
// overlap: their glyphs go through a coverage bitmap first. False for an outline that has no points or whose field
// does not fit.
bool FieldFromOutline(const FT_Outline_& outline, int spread, int mostSide, FieldImage& out);

}  // namespace engine
