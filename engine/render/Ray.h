#pragma once
// A half-line from a point: what a screen point means in the world.

#include "engine/math/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    // Unit length.
    Vec3 direction{0, 0, 1};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
