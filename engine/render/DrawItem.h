#pragma once
// One thing to draw this frame. Pointers are only read during the Render call that gets them.

#include <optional>
#include <span>

#include "engine/math/Math.h"

namespace engine {

class Mesh;
class Material;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 world{1};
    // 0 to 31, matched against each camera's layer mask.
    int layer = 0;
    bool castShadows = true;
    // A cheaper look drawn instead once the nearest point of the item's bounds is at least farDistance from a
    // perspective camera; none keeps one look at every distance. It may be empty, to draw nothing out there.
    const Mesh* farMesh = nullptr;
    float farDistance = 0;
    // Skin matrices (bone pose times inverse bind) in the mesh's own space; empty for a rigid mesh.
    std::span<const Mat4> bones;
    // Drawn around the item's silhouette, over everything, when set.
    std::optional<Color> outline;
    // Screen pixels the outline stands out by.
    float outlineWidth = 4;
};

}  // namespace engine
