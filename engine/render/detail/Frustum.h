#pragma once
// The six planes of a view-projection, for skipping what a camera or the sun's shadow cannot see.

#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine::detail {

struct Frustum {
    // xyz inward normal, w offset: inside where dot(xyz, p) + w >= 0.
    std::array<Vec4, 6> planes;

    explicit Frustum(const Mat4& viewProjection);
    // False only when the box is wholly outside one plane; a box near a corner may pass.
    bool Intersects(const Bounds& box) const;
};

}  // namespace engine::detail
