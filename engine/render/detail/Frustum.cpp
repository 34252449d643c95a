/*
 * Takes six planes out of a view-projection matrix and tests boxes against them.
 */
#include "engine/render/detail/Frustum.h"

namespace engine::detail {

Frustum::Frustum(const Mat4& m) {
    // glm stores columns, so a row is gathered across all four.
    auto row = [&m](int i) { return Vec4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // From -w <= x, y, z <= w in clip space: left, right, bottom, top, near, far.
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : planes) {
        float length = glm::length(Vec3(p));
        if (length > 0) p /= length;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vec4& p : planes) {
        // The corner furthest along the plane's normal.
        Vec3 corner{p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                    p.z >= 0 ? box.max.z : box.min.z};
        // If even this corner is outside, the whole box is.
        if (glm::dot(Vec3(p), corner) + p.w < 0) return false;
    }
    return true;
}

}  // namespace engine::detail
