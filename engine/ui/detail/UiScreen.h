#pragma once
// Screen access for looking at the interface: clearing, reading back and saving what was drawn.

#include <string>

#include "engine/assets/Image.h"
#include "engine/math/Math.h"

namespace engine::detail {

// Clears the current framebuffer to an sRGB colour.
void ClearScreen(Color srgb);
// The current framebuffer, bottom row first.
ImageData ReadScreen(IVec2 size);
// Writes the picture as a PNG, top row first. Throws std::runtime_error naming the file on failure.
void WritePng(const std::string& path, const ImageData& image);

}  // namespace engine::detail
