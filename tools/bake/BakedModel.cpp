#include "tools/bake/BakedModel.h"

#include <glm/geometric.hpp>

namespace bake {
namespace {

// Newell's normal: robust for any planar polygon, and its length is twice the area.
engine::Vec3 AreaNormal(const std::vector<engine::Vec3>& p) {
    engine::Vec3 n{0};
    for (size_t i = 0; i < p.size(); ++i) {
        const engine::Vec3 a = p[i], b = p[(i + 1) % p.size()];
        n += engine::Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    return n;
}

constexpr float MinArea = 1e-10f;

}  // namespace

void BakedMesh::AddPolygon(const std::vector<engine::Vec3>& points, engine::Vec3 color,
                           const std::vector<engine::Vec2>& pointUvs) {
    // Corners that repeat (a bevel of zero, a lathe point on the axis) would make slivers.
    std::vector<engine::Vec3> p;
    std::vector<engine::Vec2> uv;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!p.empty() && glm::distance(p.back(), points[i]) <= 1e-6f) continue;
        p.push_back(points[i]);
        if (!pointUvs.empty()) uv.push_back(pointUvs[i]);
    }
    while (p.size() > 1 && glm::distance(p.front(), p.back()) <= 1e-6f) {
        p.pop_back();
        if (!uv.empty()) uv.pop_back();
    }
    if (p.size() < 3) return;
    const engine::Vec3 n = AreaNormal(p);
    if (glm::length(n) < MinArea) return;
    std::vector<std::uint32_t> fan;
    for (uint32_t i = 1; i + 1 < p.size(); ++i) fan.insert(fan.end(), {0, i, i + 1});
    AddFlat(p, fan, color, uv);
}

void BakedMesh::AddFlat(const std::vector<engine::Vec3>& points, const std::vector<std::uint32_t>& triangles,
                        engine::Vec3 color, const std::vector<engine::Vec2>& pointUvs) {
    // From the triangles, not the outline: a cap may list its outline the other way round.
    engine::Vec3 n{0};
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const engine::Vec3 a = points[triangles[t]];
        n += glm::cross(points[triangles[t + 1]] - a, points[triangles[t + 2]] - a);
    }
    if (glm::length(n) < MinArea) return;
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (size_t i = 0; i < points.size(); ++i) {
        positions.push_back(points[i]);
        normals.push_back(glm::normalize(n));
        colors.push_back(color);
        uvs.push_back(pointUvs.empty() ? engine::Vec2{0} : pointUvs[i]);
    }
    if (!pointUvs.empty()) hasUvs = true;
    for (std::uint32_t i : triangles) indices.push_back(base + i);
}

}  // namespace bake
