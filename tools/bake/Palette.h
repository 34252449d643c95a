#pragma once
// The shared palette: colours by name, as sRGB in the file and linear once read.

#include <map>
#include <string>

#include "engine/math/Math.h"
#include "tools/bake/RecipeFile.h"

namespace bake {

class Palette {
public:
    explicit Palette(const std::string& path);

    // The linear colour of that name; fails at the field for an unknown name.
    engine::Vec3 Linear(const Field& name) const;
    const std::map<std::string, engine::Vec3>& Colors() const { return _colors; }

private:
    std::map<std::string, engine::Vec3> _colors;
};

// sRGB to linear, per channel, 0 to 1.
float SrgbToLinear(float c);
float LinearToSrgb(float c);

}  // namespace bake
