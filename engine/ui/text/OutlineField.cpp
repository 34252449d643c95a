/*
 * Computes a signed distance field from a FreeType outline without drawing a bitmap first.
 * FreeType walks the contours and calls back into a Lines collector, which flattens curves into
 * straight pieces measured in pixels. FieldFromOutline then makes two passes over those pieces,
 * one for each pixel's distance and one for its sign, and packs both into a byte. The size check
 * comes before flattening and allocation, so an oversized outline is turned away cheaply.
 */
#include "engine/ui/text/OutlineField.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace engine {
namespace {

struct Point {
    float x, y;
};

// How far a flattened curve may stray from the curve, in pixels.
constexpr float Tolerance = 0.02f;
// Caps the work for one curve. With this many pieces the tolerance holds up to a bend of 64 * 64 *
// 0.02 = 81.92 pixels; beyond that the flattening gets coarser.
constexpr int MostPieces = 64;

struct Lines {
    // Parallel arrays: from[i] and to[i] are the ends of line i, so both must grow together.
    std::vector<Point> from, to;
    Point pen{0, 0};

    void Line(Point p) {
        // Zero-length lines are dropped because the distance pass divides by a line's squared
        // length.
        if (p.x != pen.x || p.y != pen.y) {
            from.push_back(pen);
            to.push_back(p);
        }
        pen = p;
    }
    // A curve's pieces: its second differences bound how far a chord of each piece strays from it, `bend` over the
    // square of the pieces.
    static int Pieces(float bend) {
        // Solves bend / n² <= Tolerance for n: a bend of 1 pixel gives sqrt(50) = 7.07, hence 8
        // pieces. A straight curve has a bend of 0 and still needs one piece to reach its end.
        return std::clamp(static_cast<int>(std::ceil(std::sqrt(bend / Tolerance))), 1, MostPieces);
    }
    void Conic(Point c, Point p) {
        const Point a = pen;
        // A quadratic's second derivative is twice this difference, and a chord strays by at most
        // an eighth of the second derivative, which makes a quarter.
        const float bend = std::hypot(a.x - 2 * c.x + p.x, a.y - 2 * c.y + p.y) / 4;
        const int n = Pieces(bend);
        // Starts at 1 since the pen already stands at t = 0. The last step has u = 0 and lands on
        // p, so the next segment joins without a gap.
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
            Line({u * u * a.x + 2 * u * t * c.x + t * t * p.x, u * u * a.y + 2 * u * t * c.y + t * t * p.y});
        }
    }
    void Cubic(Point c1, Point c2, Point p) {
        const Point a = pen;
        // A cubic's second derivative is at most six times the larger of these two differences; an
        // eighth of that is the factor 0.75.
        const float bend = 0.75f * std::max(std::hypot(a.x - 2 * c1.x + c2.x, a.y - 2 * c1.y + c2.y),
                                            std::hypot(c1.x - 2 * c2.x + p.x, c1.y - 2 * c2.y + p.y));
        const int n = Pieces(bend);
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
            const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
            Line({b0 * a.x + b1 * c1.x + b2 * c2.x + b3 * p.x, b0 * a.y + b1 * c1.y + b2 * c2.y + b3 * p.y});
        }
    }
};

// Coordinates are 26.6 fixed point, 64 units to the pixel: 96 becomes 1.5.
Point ToPoint(const FT_Vector* v) { return {static_cast<float>(v->x) / 64, static_cast<float>(v->y) / 64}; }
Lines& Of(void* user) { return *static_cast<Lines*>(user); }

// Moves the pen without recording a line, so separate contours are not joined. As in the other
// callbacks, returning 0 tells FreeType to carry on.
int MoveTo(const FT_Vector* to, void* user) {
    Of(user).pen = ToPoint(to);
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    Of(user).Line(ToPoint(to));
    return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Of(user).Conic(ToPoint(control), ToPoint(to));
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Of(user).Cubic(ToPoint(c1), ToPoint(c2), ToPoint(to));
    return 0;
}

// The outline's control box in whole pixels, rounded outwards.
struct PixelBox {
    FT_Pos x0, y0, x1, y1;
};
// Integer division cuts towards zero, so negatives need their own branch: -1 gives -(64 / 64) =
// -1, where plain division would give 0.
FT_Pos FloorPixel(FT_Pos v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); }
// Mirrors the floor: 1 becomes -FloorPixel(-1) = 1, and 64 stays at 1.
FT_Pos CeilPixel(FT_Pos v) { return -FloorPixel(-v); }
PixelBox PixelsOf(const FT_Outline& outline) {
    FT_BBox box;
    // The control box spans the control points too, and a Bézier curve stays within the hull of
    // its points, so no part of the outline falls outside.
    FT_Outline_Get_CBox(const_cast<FT_Outline*>(&outline), &box);
    return {FloorPixel(box.xMin), FloorPixel(box.yMin), CeilPixel(box.xMax), CeilPixel(box.yMax)};
}

bool Fits(const PixelBox& box, int spread, int mostSide) {
    // The spread is added on both sides: with a side of 512 and a spread of 8 the outline itself
    // may take 496 pixels. Comparing in FT_Pos means nothing is narrowed to int before it is known
    // to fit.
    const FT_Pos most = FT_Pos{mostSide} - 2 * FT_Pos{spread};
    return box.x1 - box.x0 <= most && box.y1 - box.y0 <= most;
}

}  // namespace

bool FieldFits(const FT_Outline_& outline, int spread, int mostSide) {
    return Fits(PixelsOf(outline), spread, mostSide);
}

bool FieldFromOutline(const FT_Outline_& outline, int spread, int mostSide, FieldImage& out) {
    // Glyphs without a shape, such as a space, end here. Each return of false comes before `out`
    // is first written, so the caller's image is then unchanged.
    if (outline.n_points <= 0 || outline.n_contours <= 0) return false;
    const PixelBox box = PixelsOf(outline);
    if (!Fits(box, spread, mostSide)) return false;
    // Each contour closes back on its start, as the decomposition draws it.
    Lines lines;
    // The two zeros are FreeType's shift and delta, which leave the coordinates as they are.
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    if (FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &lines) != 0 || lines.from.empty())
        return false;

    // It fits, so its corners are within an atlas page of each other; an outline lies within FreeType's reach of
    // its glyph's origin.
    const int x0 = static_cast<int>(box.x0) - spread, y0 = static_cast<int>(box.y0) - spread;
    const int x1 = static_cast<int>(box.x1) + spread, y1 = static_cast<int>(box.y1) + spread;
    const int w = x1 - x0, h = y1 - y0;
    out.width = w;
    out.height = h;
    out.left = x0;
    out.top = y1;

    // Squared distance of each pixel's centre to the nearest line, looked for within the field's reach of each.
    const float reach = static_cast<float>(spread);
    // Starting at reach squared caps the distance: pixels that no line comes near end at the
    // extremes of the byte range. Squares are kept so that the root is taken once per pixel.
    std::vector<float> nearest(static_cast<size_t>(w) * static_cast<size_t>(h), reach * reach);
    for (size_t s = 0; s < lines.from.size(); ++s) {
        const Point a = lines.from[s], b = lines.to[s];
        const float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        // Limits the work to the line's bounds grown by the reach and cut to the image; pixels
        // further away could not improve on the starting value.
        const int cx0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)) - x0);
        const int cx1 = std::min(w - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)) - x0);
        const int ry0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)) - y0);
        const int ry1 = std::min(h - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)) - y0);
        for (int row = ry0; row <= ry1; ++row) {
            const float py = static_cast<float>(y0 + row) + 0.5f;
            float* line = &nearest[static_cast<size_t>(row) * static_cast<size_t>(w)];
            for (int col = cx0; col <= cx1; ++col) {
                const float px = static_cast<float>(x0 + col) + 0.5f;
                // Projects the pixel's centre onto the line, then clamps to its ends so that the
                // nearest point lies on the segment and not on its extension.
                const float t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / length2, 0.0f, 1.0f);
                const float ex = a.x + t * dx - px, ey = a.y + t * dy - py;
                line[col] = std::min(line[col], ex * ex + ey * ey);
            }
        }
    }

    // The sign, row by row: where each line crosses the row's centre, and the winding between crossings.
    const bool evenOdd = (outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
    out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::vector<std::pair<float, int>> crossings;
    for (int row = 0; row < h; ++row) {
        const float py = static_cast<float>(y0 + row) + 0.5f;
        crossings.clear();
        for (size_t s = 0; s < lines.from.size(); ++s) {
            const Point a = lines.from[s], b = lines.to[s];
            // Half-open in y, so that a row through a vertex counts it once.
            if ((a.y <= py) == (b.y <= py)) continue;
            // Lines going up count +1 and lines going down -1. The test above has also removed
            // horizontal lines, so the division has a nonzero height.
            crossings.emplace_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1);
        }
        // Sorted by x, the crossings can be consumed in one sweep from left to right, with `next`
        // moving forward only.
        std::sort(crossings.begin(), crossings.end());
        size_t next = 0;
        int winding = 0;
        for (int col = 0; col < w; ++col) {
            const float px = static_cast<float>(x0 + col) + 0.5f;
            while (next < crossings.size() && crossings[next].first <= px) winding += crossings[next++].second;
            // The lowest bit gives the parity for negative windings as well, since -1 & 1 is 1.
            const bool inside = evenOdd ? (winding & 1) != 0 : winding != 0;
            const size_t at = static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col);
            const float distance = std::sqrt(nearest[at]) * (inside ? 1.0f : -1.0f);
            // With a spread of 8, two pixels inside gives 128 + 2 * 128 / 8 = 160. Full reach
            // inside gives 256, which the clamp below brings to 255. The spread must be above
            // zero, as it divides here.
            const float value = 128.0f + distance * 128.0f / reach;
            out.pixels[at] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
    }
    return true;
}

}  // namespace engine
