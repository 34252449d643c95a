#pragma once
// Image recipes: flat pictures (icons, gradients) of circles, rings, rounded boxes, lines and polygons in palette
// colours, drawn with smooth edges. Coordinates are pixels from the bottom left.

#include <cstdint>
#include <vector>

#include "tools/bake/Palette.h"
#include "tools/bake/RecipeFile.h"

namespace bake {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // sRGB with straight alpha, top row first as PNG stores it
};

// Fails with a RecipeError naming the file and the place.
Picture BakeImage(const RecipeFile& recipe, const Palette& palette);
std::vector<std::uint8_t> WritePng(const Picture& picture);

}  // namespace bake
