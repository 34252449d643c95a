#pragma once
// An axis-aligned box, for culling and for fitting shadows and effects to what they touch.

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vec3 min{0};
    Vec3 max{0};

    static Bounds FromCenterSize(Vec3 center, Vec3 size) { return {center - size * 0.5f, center + size * 0.5f}; }
    // A box that encloses nothing, for growing with Encapsulate.
    static Bounds Empty();

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    bool Contains(Vec3 p) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(Vec3 p);
    void Encapsulate(const Bounds& other);
    // The box around this one after the transform: exact for its corners, so never too small.
    Bounds Transformed(const Mat4& m) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
