#pragma once
// One recipe to one file, chosen by the output's extension.

#include <string>

namespace bake {

// Throws RecipeError (file and place) for a bad recipe, std::runtime_error when the output cannot be written.
// A preview path, for a model, also draws it there.
void Bake(const std::string& recipe, const std::string& output, const std::string& palette,
          const std::string& preview = {});

}  // namespace bake
