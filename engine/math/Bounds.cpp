/*
 * Boxes are a min and a max corner, and a min above its max on some axis marks a box as empty.
 */
#include "engine/math/Bounds.h"

#include <limits>

namespace engine {

Bounds Bounds::Empty() {
    constexpr float big = std::numeric_limits<float>::max();
    // The corners are inverted so that the first point replaces both: with x = 3, min(big, 3) and
    // max(-big, 3) both give 3.
    return {Vec3{big}, Vec3{-big}};
}

bool Bounds::Contains(Vec3 p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
}

void Bounds::Encapsulate(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Encapsulate(const Bounds& other) {
    if (other.IsEmpty()) return;
    Encapsulate(other.min);
    Encapsulate(other.max);
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // On the box from Empty(), max - min overflows to minus infinity, which turns into NaN against
    // a zero matrix entry.
    if (IsEmpty()) return *this;
    // Centre and extents through the absolute matrix: the same box as transforming all eight corners.
    Vec3 center = Vec3(m * Vec4(Center(), 1.0f));
    Vec3 e = Extents();
    Vec3 extents{0};
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vec3(m[axis])) * e[axis];
    return {center - extents, center + extents};
}

}  // namespace engine
