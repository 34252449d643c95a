#pragma once
// What a model recipe makes, in engine space (left-handed, X right): flat-shaded meshes on named nodes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace bake {

// Triangles wind so that cross(b - a, c - a) points out of the surface, as engine::ModelMesh does.
struct BakedMesh {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec3> colors;  // linear
    // One per position, (0, 0) where no part asked for them; u right, v up across the picture.
    std::vector<engine::Vec2> uvs;
    std::vector<std::uint32_t> indices;
    // Some part maps a picture, so the texture coordinates are written.
    bool hasUvs = false;

    // Adds a flat convex polygon in one colour, with a texture coordinate for each point or none; degenerate ones
    // are dropped.
    void AddPolygon(const std::vector<engine::Vec3>& points, engine::Vec3 color,
                    const std::vector<engine::Vec2>& pointUvs = {});
    // Adds a flat triangle list sharing one normal (a concave cap).
    void AddFlat(const std::vector<engine::Vec3>& points, const std::vector<std::uint32_t>& triangles,
                 engine::Vec3 color, const std::vector<engine::Vec2>& pointUvs = {});
    size_t Triangles() const { return indices.size() / 3; }
};

struct BakedNode {
    std::string name;
    int parent = -1;
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
    engine::Vec3 scale{1};
    BakedMesh mesh;  // empty for a node that only marks a place
};

struct BakedModel {
    std::vector<BakedNode> nodes;  // parents before children
    // For another model's far look: from how far off it is shown; 0 for an ordinary model.
    float farDistance = 0;
};

}  // namespace bake
