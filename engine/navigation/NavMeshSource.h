#pragma once
// The static geometry a mesh is cut from: a plain list of triangles, each with an area.
// Physics colliders and render meshes both feed it; nothing here knows where the triangles came from.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// The inside of a closed upright solid: a convex footprint and its height. Its floor is no place to walk.
struct NavSolid {
    std::array<Vec2, 4> footprint;
    float bottom = 0.0f;
    float top = 0.0f;
};

class NavMeshSource {
public:
    // Area 0 to 15 (see NavTypes.h). A triangle faces the side from which its corners run clockwise, as in the
    // engine's left-handed space; only upward faces are walked on. Bad input throws std::invalid_argument and
    // adds nothing.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, int area = 0);
    // Three indices a triangle. A mirroring toWorld keeps the faces facing the way they did.
    void AddMesh(std::span<const Vec3> vertices, std::span<const uint32_t> indices, const Mat4& toWorld, int area = 0);
    // A closed box of halfExtents around its centre, placed by toWorld. Turned only about the vertical, it is also
    // a solid, so that the floor inside its walls is not taken for ground.
    void AddBox(const Mat4& toWorld, Vec3 halfExtents, int area = 0);

    const std::vector<Vec3>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    // One a triangle.
    const std::vector<uint8_t>& Areas() const { return _areas; }
    const std::vector<NavSolid>& Solids() const { return _solids; }
    size_t TriangleCount() const { return _areas.size(); }
    bool Empty() const { return _areas.empty(); }

private:
    std::vector<Vec3> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<uint8_t> _areas;
    std::vector<NavSolid> _solids;
};

}  // namespace engine
