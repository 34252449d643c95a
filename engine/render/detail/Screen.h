#pragma once
// The screen cleared and read back: for a capture of the whole picture, and for looking at the interface alone.

#include "engine/assets/Image.h"
#include "engine/math/Math.h"

namespace engine::detail {

// Clears the current framebuffer to an sRGB colour.
void ClearScreen(Color srgb);
// The current framebuffer, bottom row first.
ImageData ReadScreen(IVec2 size);

}  // namespace engine::detail
