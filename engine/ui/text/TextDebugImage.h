#pragma once
// Draws text quads on the CPU the way the renderer's shader does, to look at layouts without a GL context.

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {

// An image in linear colour, row 0 at the bottom like the rect-local coordinates of the quads.
struct TextImage {
    IVec2 size{0};
    std::vector<Color> pixels;
    Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + x]; }
};

// Quads are drawn over the background in order, the outline under the fill, sampling the atlas bilinearly.
TextImage RasteriseText(const TextLayoutResult& layout, const GlyphAtlas& atlas, IVec2 size, Color background);

// Writes the image as an sRGB PNG, top row first. Throws std::runtime_error naming the file on failure.
void WriteTextPng(const std::string& path, const TextImage& image);
// Writes an atlas page as a grey PNG, to check packing and the fields themselves.
void WriteAtlasPagePng(const std::string& path, const GlyphAtlas& atlas, int page);

}  // namespace engine
