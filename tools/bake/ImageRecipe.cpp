/*
 * Draws a recipe's background and shapes into a picture and encodes pictures as PNG. ParseShape
 * turns each shape into a test of whether a point is inside it; BakeImage runs that test at
 * several points in each pixel and blends the shape over what is there, so later shapes cover
 * earlier ones. Drawing works on linear floats with row 0 at the bottom, and the last pass
 * converts them to sRGB bytes and flips the rows.
 */
#include "tools/bake/ImageRecipe.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <stb/stb_image_write.h>

namespace bake {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

constexpr int MaxSize = 4096;
// Samples per pixel along each axis, for smooth edges.
constexpr int Subsamples = 4;

using Inside = std::function<bool(Vec2)>;

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    // Clamping t to the ends of the segment gives lines round caps. The floor under the divisor
    // covers a line whose ends meet: t is then 0 and the distance is the one to that point.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// The returned tests capture their numbers by value, so they do not lean on this function's locals
// once it has returned. A width of 0 means a filled shape, except for a line.
Inside ParseShape(const Field& f) {
    const float width = f.Number("width", 0, 0, MaxSize);
    if (f.Has("circle")) {
        const Vec3 c = f["circle"].Vec3();
        // The ring straddles its radius: [50, 50, 20] with width 4 covers distances from 18 to 22.
        if (width > 0) return [=](Vec2 p) { return std::abs(glm::length(p - Vec2{c}) - c.z) <= width / 2; };
        return [=](Vec2 p) { return glm::length(p - Vec2{c}) <= c.z; };
    }
    if (f.Has("rect")) {
        const Field r = f["rect"];
        if (r.Size() != 4) r.Fail("expected [x, y, width, height]");
        const Vec2 half = Vec2{r[2].Number(0), r[3].Number(0)} / 2.0f;
        const Vec2 centre = Vec2{r[0].Number(), r[1].Number()} + half;
        // Cut to half the shorter side, where the corners meet and that side becomes a half
        // circle.
        const float radius = std::min(f.Number("radius", 0, 0, MaxSize), std::min(half.x, half.y));
        return [=](Vec2 p) {
            // d is the signed distance to the rounded edge, negative inside. For [0, 0, 10, 10]
            // with radius 2, the point (10, 5) gives q = (2, -3) and d = 2 + 0 - 2 = 0, right on
            // the edge.
            const Vec2 q = glm::abs(p - centre) - half + radius;
            const float d = glm::length(glm::max(q, Vec2{0})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            // The outline covers d from -width to 0, so it lies within the box and does not
            // enlarge it, unlike a ring's.
            return width > 0 ? std::abs(d + width / 2) <= width / 2 : d <= 0;
        };
    }
    if (f.Has("line")) {
        const Field l = f["line"];
        if (l.Size() != 4) l.Fail("expected [x0, y0, x1, y1]");
        const Vec2 a{l[0].Number(), l[1].Number()}, b{l[2].Number(), l[3].Number()};
        const float w = std::max(width, 1.0f);
        return [=](Vec2 p) { return SegmentDistance(p, a, b) <= w / 2; };
    }
    if (f.Has("polygon")) {
        const Field list = f["polygon"];
        std::vector<Vec2> points;
        for (size_t i = 0; i < list.Size(); ++i) points.push_back(list[i].Vec2());
        if (points.size() < 3) list.Fail("expected at least 3 points");
        return [points](Vec2 p) {
            bool inside = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Vec2 a = points[i], b = points[j];
                // Counts the edges that a ray towards +x crosses; an odd count is inside. The
                // first test is false for a level edge, so the division never meets a zero height.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside;
        };
    }
    f.Fail("a shape needs one of circle, rect, line, polygon");
}

}  // namespace

Picture BakeImage(const RecipeFile& recipe, const Palette& palette) {
    const Field root = recipe.Root();
    root.Keys({"size", "background", "shapes"});
    const Field size = root["size"];
    Picture picture;
    picture.width = size[0].Int(1, MaxSize);
    picture.height = size[1].Int(1, MaxSize);
    if (size.Size() != 2) size.Fail("expected [width, height]");
    const int w = picture.width, h = picture.height;
    // Linear colour with premultiplied alpha while drawing.
    std::vector<Vec4> pixels(static_cast<size_t>(w) * h, Vec4{0});
    if (root.Has("background")) {
        const Field b = root["background"];
        Vec3 bottom, top;
        if (b.IsObject()) {
            b.Keys({"gradient"});
            const Field g = b["gradient"];
            if (g.Size() != 2) g.Fail("expected [bottom colour, top colour]");
            bottom = palette.Linear(g[0]);
            top = palette.Linear(g[1]);
        } else {
            bottom = top = palette.Linear(b);
        }
        for (int y = 0; y < h; ++y) {
            // A picture one row high takes the bottom colour, which avoids dividing 0 by 0.
            const Vec3 c = glm::mix(bottom, top, h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f);
            for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = Vec4{c, 1};
        }
    }
    if (root.Has("shapes")) {
        const Field shapes = root["shapes"];
        for (size_t s = 0; s < shapes.Size(); ++s) {
            const Field f = shapes[s];
            f.Keys({"circle", "rect", "line", "polygon", "color", "alpha", "width", "radius"});
            const Inside inside = ParseShape(f);
            const Vec3 color = palette.Linear(f["color"]);
            const float alpha = f.Number("alpha", 1, 0, 1);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    int hits = 0;
                    for (int sy = 0; sy < Subsamples; ++sy)
                        for (int sx = 0; sx < Subsamples; ++sx) {
                            const Vec2 p{x + (sx + 0.5f) / Subsamples, y + (sy + 0.5f) / Subsamples};
                            hits += inside(p) ? 1 : 0;
                        }
                    // With 16 samples in a pixel, 8 hits at alpha 0.5 give a = 0.25.
                    const float a = alpha * static_cast<float>(hits) / (Subsamples * Subsamples);
                    Vec4& px = pixels[static_cast<size_t>(y) * w + x];
                    // Premultiplied blending: the shape adds its colour weighted by a, and what
                    // was there keeps 1 - a of both colour and alpha.
                    px = Vec4{color * a, a} + px * (1 - a);
                }
            }
        }
    }
    picture.rgba.resize(pixels.size() * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec4 p = pixels[static_cast<size_t>(y) * w + x];
            std::uint8_t* out = &picture.rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // Divides the alpha back out, since PNG stores straight colour. A fully clear
                // pixel has no colour to recover and becomes black.
                const float straight = p.w > 0 ? p[c] / p.w : 0.0f;
                out[c] = static_cast<std::uint8_t>(std::lround(255 * LinearToSrgb(std::clamp(straight, 0.0f, 1.0f))));
            }
            // Alpha is coverage and not light, so it skips the sRGB curve.
            out[3] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(p.w, 0.0f, 1.0f)));
        }
    }
    return picture;
}

std::vector<std::uint8_t> WritePng(const Picture& picture) {
    std::vector<std::uint8_t> bytes;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &bytes, picture.width, picture.height, 4, picture.rgba.data(),
                                picture.width * 4)) {
        throw std::runtime_error("cannot encode the PNG");
    }
    return bytes;
}

}  // namespace bake
