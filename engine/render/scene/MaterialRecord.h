#pragma once
// A material as content: a data record under content/ ("materials/glass.json") with its shading and named
// properties. Renderers that name it share one Material; GetMaterial on a renderer makes its own copy.

#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Material.h"

namespace engine {

struct MaterialProperty {
    std::string name;
    // Four numbers: a colour, a vector, or a number in x.
    Vec4 value{0};
    static void Describe(Fields<MaterialProperty>& fields);
};

struct MaterialRecord {
    Shading shading = Shading::Lit;
    Color color;
    Color emission{0, 0, 0, 0};
    // An image path; empty for none.
    std::string texture;
    // How many times the texture repeats along u and v.
    Vec2 textureScale{1};
    bool doubleSided = false;
    // Liquid: 0 empty to 1 full, the slope of its surface along x and z, and the colour of its top.
    float fillLevel = 0.5f;
    Vec2 wobble{0};
    Color surfaceColor{0, 0, 0, 0};
    // Further named values for the game's own use.
    std::vector<MaterialProperty> properties;

    static void Describe(Fields<MaterialRecord>& fields);
    // The material this record describes; the texture is looked up by the caller.
    Material Make(std::string name) const;
};

}  // namespace engine
