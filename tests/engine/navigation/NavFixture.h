#pragma once
// Small walkable places for the navigation tests: a court split by a wall, and an island out of reach.

#include <memory>

#include "engine/navigation/NavMesh.h"

namespace enginetest {

inline void AddSlab(engine::NavMeshSource& source, engine::Vec3 lo, engine::Vec3 hi, int area = 0) {
    const engine::Vec3 centre = (lo + hi) * 0.5f;
    source.AddBox(engine::math::TRS(centre, engine::Quat(1, 0, 0, 0), engine::Vec3(1)), (hi - lo) * 0.5f, area);
}

// Ground 40 m square with its top at 0; a wall along z = 0 from the west edge to x = 6; an island east of x = 25.
constexpr float kWallEnd = 6.0f;
constexpr float kIslandWest = 25.0f;

inline engine::NavMeshSource WallCourt() {
    engine::NavMeshSource source;
    AddSlab(source, {-20, -0.5f, -20}, {20, 0, 20});
    AddSlab(source, {-20, 0, -0.25f}, {kWallEnd, 2, 0.25f});
    AddSlab(source, {kIslandWest, -0.5f, -5}, {kIslandWest + 10, 0, 5});
    return source;
}

inline std::shared_ptr<const engine::NavMesh> WallCourtMesh() {
    static std::shared_ptr<const engine::NavMesh> mesh = engine::NavMesh::Build(WallCourt());
    return mesh;
}

// A corridor 40 m long with walls in from either side every 4 m: a path through it turns at every wall.
inline engine::NavMeshSource Slalom() {
    engine::NavMeshSource source;
    AddSlab(source, {-5, -0.5f, 0}, {5, 0, 40});
    for (int i = 1; i < 10; ++i) {
        const float z = 4.0f * static_cast<float>(i);
        if (i % 2)
            AddSlab(source, {-5, 0, z - 0.25f}, {2.5f, 2, z + 0.25f});
        else
            AddSlab(source, {-2.5f, 0, z - 0.25f}, {5, 2, z + 0.25f});
    }
    return source;
}

// Where the segment a-b crosses z = 0, or NaN when it does not.
inline float CrossingX(engine::Vec3 a, engine::Vec3 b) {
    if ((a.z < 0) == (b.z < 0)) return NAN;
    const float t = a.z / (a.z - b.z);
    return a.x + (b.x - a.x) * t;
}

}  // namespace enginetest
