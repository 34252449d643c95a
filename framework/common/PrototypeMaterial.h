#pragma once
// A tool for blocking out levels: gives the object's mesh renderer its own copy of the prototype material in a
// colour, with its texture tiled. It is meant for editing; in a running game it removes itself at creation.

#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Vexmor {

class PrototypeMaterial : public engine::Component {
public:
    static constexpr const char* MaterialPath = "Materials/PrototypeMaterial";
    static void Describe(engine::Fields<PrototypeMaterial>& f);

    engine::Color _color{1, 1, 1, 1};
    float _xTilling = 1;
    float _yTilling = 1;

    void Awake() override;
    // The renderer gets a copy of the prototype material in _color and the tiling; false when either is missing.
    bool Create();
    // Sets the tiling on the material the renderer draws with.
    void ApplyToSharedMaterial();
};

}  // namespace Vexmor
