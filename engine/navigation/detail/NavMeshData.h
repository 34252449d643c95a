#pragma once
// What a NavMesh holds: Detour's mesh and a query on it, shared with the crowd of the navigation system.

#include <cstdint>
#include <memory>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/math/Math.h"
#include "engine/navigation/NavTypes.h"

namespace engine::detail {

struct DetourMeshFree {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryFree {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

struct NavMeshData {
    NavBuildSettings settings;
    std::unique_ptr<dtNavMesh, DetourMeshFree> mesh;
    // Queries are not thread-safe; the mesh is used from the main thread only.
    std::unique_ptr<dtNavMeshQuery, DetourQueryFree> query;
    uint64_t serial = 0;
    int tileCount = 0;
    int polygonCount = 0;
};

// Polygons carry their area as a flag bit, which is what Detour's filter tests.
inline unsigned short AreaFlag(int area) { return static_cast<unsigned short>(1u << area); }
inline dtQueryFilter FilterFor(uint32_t areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & AllNavAreas));
    filter.setExcludeFlags(0);
    return filter;
}

// glm keeps x, y, z side by side, as Detour's float triples are.
inline const float* Floats(const Vec3& v) { return &v.x; }
inline float* Floats(Vec3& v) { return &v.x; }
inline Vec3 ToVec3(const float* f) { return {f[0], f[1], f[2]}; }

// The nearest polygon within the box around position, and the point on it; 0 when there is none.
dtPolyRef NearestPolygon(const NavMeshData& data, Vec3 position, Vec3 halfExtents, const dtQueryFilter& filter,
                         Vec3& nearest);

}  // namespace engine::detail
