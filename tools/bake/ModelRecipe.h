#pragma once
// Model recipes: named nodes holding parts (bevelled boxes, one-sided quads, cylinders, capsules, spheres, lathed
// and extruded profiles, groups) in palette colours, each placed, mirrored and repeated.

#include "tools/bake/BakedModel.h"
#include "tools/bake/Palette.h"
#include "tools/bake/RecipeFile.h"

namespace bake {

// Fails with a RecipeError naming the file and the place.
BakedModel BakeModel(const RecipeFile& recipe, const Palette& palette);

}  // namespace bake
