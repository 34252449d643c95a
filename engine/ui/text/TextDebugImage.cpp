/*
 * Renders a finished text layout into a float image in memory and writes images and atlas pages as
 * PNG files. RasteriseText walks the quads in order, samples the distance field at each covered
 * pixel centre, turns the distance into coverage and blends the outline and then the fill. Image
 * and atlas page both keep row 0 at the bottom, so the two writers flip the rows for PNG. Colours
 * stay linear until WriteTextPng encodes them.
 */
#include "engine/ui/text/TextDebugImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

// Static, so that another part of the engine may carry its own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

float Sample(const GlyphAtlas::Page& page, Vec2 uv) {
    // Texel centres sit at half pixels.
    const float x = uv.x * static_cast<float>(page.width) - 0.5f;
    const float y = uv.y * static_cast<float>(page.height) - 0.5f;
    // Floor and not a cast: just inside the page's edge x can be -0.3, which must give texel -1
    // with a weight of 0.7, not texel 0 with a negative weight.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto texel = [&](int tx, int ty) {
        // Neighbours outside the page repeat its edge texel.
        tx = std::clamp(tx, 0, page.width - 1);
        ty = std::clamp(ty, 0, page.height - 1);
        return static_cast<float>(page.pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(page.width) +
                                              static_cast<std::size_t>(tx)]) /
               255.0f;
    };
    // Blends along x in two rows, then between the rows. The row at y0 + 1 is the upper one, as
    // pages are stored bottom up.
    const float bottom = texel(x0, y0) + (texel(x0 + 1, y0) - texel(x0, y0)) * fx;
    const float top = texel(x0, y0 + 1) + (texel(x0 + 1, y0 + 1) - texel(x0, y0 + 1)) * fx;
    return bottom + (top - bottom) * fy;
}

// Source over destination, straight alpha.
Color Over(Color src, float alpha, Color dst) {
    // The source's own alpha is not read here; callers multiply it into `alpha` together with the
    // coverage.
    const float a = alpha + dst.a * (1 - alpha);
    // Two fully transparent colours would otherwise divide by zero in mix.
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * alpha + d * dst.a * (1 - alpha)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

std::uint8_t ToSrgbByte(float linear) {
    const float c = std::clamp(linear, 0.0f, 1.0f);
    // The standard sRGB curve, linear near black and a power above it: 0.5 becomes about 0.735,
    // stored as 188.
    const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}

void WritePng(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& data) {
    // The last argument is the row stride in bytes; rows are packed without padding. The writer
    // returns 0 on failure.
    if (!stbi_write_png(path.c_str(), width, height, channels, data.data(), width * channels))
        throw std::runtime_error(fmt::format("{}: cannot be written", path));
}

}  // namespace

TextImage RasteriseText(const TextLayoutResult& layout, const GlyphAtlas& atlas, IVec2 size, Color background) {
    TextImage image;
    // A negative size becomes 0; cast to size_t it would ask for an enormous buffer.
    image.size = glm::max(size, IVec2{0});
    image.pixels.assign(static_cast<std::size_t>(image.size.x) * static_cast<std::size_t>(image.size.y), background);
    for (const TextQuad& quad : layout.quads) {
        const GlyphAtlas::Page& page = atlas.GetPage(quad.page);
        const Vec2 extent = quad.max - quad.min;
        // Empty quads are skipped before their extent is used as a divisor below.
        if (extent.x <= 0 || extent.y <= 0) continue;
        // Rounds the quad outwards to whole pixels and cuts it to the image, so the pixel index
        // below needs no check.
        const int x0 = std::max(0, static_cast<int>(std::floor(quad.min.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(quad.min.y)));
        const int x1 = std::min(image.size.x, static_cast<int>(std::ceil(quad.max.x)));
        const int y1 = std::min(image.size.y, static_cast<int>(std::ceil(quad.max.y)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Vec2 t = (Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - quad.min) / extent;
                // The outward rounding takes in border pixels whose centres lie outside the quad;
                // they are left alone.
                if (t.x < 0 || t.x > 1 || t.y < 0 || t.y > 1) continue;
                const float distance =
                    (Sample(page, glm::mix(quad.uvMin, quad.uvMax, t)) - Font::FieldEdge) * quad.distanceRange;
                // A ramp one pixel wide across the edge: a distance of 0 gives half coverage, 0.5
                // inside gives full and 0.5 outside none.
                const float fill = std::clamp(distance + 0.5f, 0.0f, 1.0f);
                Color& pixel = image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.size.x) +
                                            static_cast<std::size_t>(x)];
                if (quad.outlineWidth > 0) {
                    // The same ramp moved outwards by the outline's width: at a width of 2,
                    // coverage is full up to 1.5 pixels outside the glyph and half at 2. It also
                    // covers the interior, so the fill must be blended after it.
                    const float outline = std::clamp(distance + quad.outlineWidth + 0.5f, 0.0f, 1.0f);
                    pixel = Over(quad.outlineColor, outline * quad.outlineColor.a, pixel);
                }
                pixel = Over(quad.color, fill * quad.color.a, pixel);
            }
        }
    }
    return image;
}

void WriteTextPng(const std::string& path, const TextImage& image) {
    std::vector<std::uint8_t> data;
    data.reserve(image.pixels.size() * 4);
    // PNG stores the top row first, so the rows are taken from the highest y down.
    for (int y = image.size.y - 1; y >= 0; --y) {
        for (int x = 0; x < image.size.x; ++x) {
            const Color c = image.At(x, y);
            // Alpha is scaled linearly, without the sRGB curve that the colour channels get.
            data.insert(data.end(), {ToSrgbByte(c.r), ToSrgbByte(c.g), ToSrgbByte(c.b),
                                     static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f))});
        }
    }
    WritePng(path, image.size.x, image.size.y, 4, data);
}

void WriteAtlasPagePng(const std::string& path, const GlyphAtlas& atlas, int page) {
    const GlyphAtlas::Page& p = atlas.GetPage(page);
    std::vector<std::uint8_t> data(p.pixels.size());
    for (int y = 0; y < p.height; ++y) {
        // Page row 0 goes to the last row of the PNG. The field values are copied as they are,
        // with no sRGB encoding.
        std::copy_n(p.pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.width, p.width,
                    data.begin() + static_cast<std::ptrdiff_t>(p.height - 1 - y) * p.width);
    }
    WritePng(path, p.width, p.height, 1, data);
}

}  // namespace engine
