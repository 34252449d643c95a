#pragma once
// A quick software picture of a baked model, for looking at recipes without the game. Not the game's renderer.

#include <string>

#include "tools/bake/BakedModel.h"

namespace bake {

// Draws the model from the front right and above, lit by a warm sun and a cool sky, as a PNG of size by size.
bool WritePreview(const BakedModel& model, const std::string& path, int size = 384);

}  // namespace bake
