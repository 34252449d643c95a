#pragma once
// Queries on the world's navigation mesh over all its areas: snapping a point, testing one, and a random reachable
// place around a centre.

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Vexmor {

class NavMeshHelper {
public:
    // result is zero unless a mesh point lies within maxDistance of place; then it is the nearest one.
    static bool GetPositionOnNavMesh(engine::World& world, engine::Vec3 place, engine::Vec3& result, float maxDistance);
    // A complete path from target to itself: target lies on the mesh.
    static bool CanReachArea(engine::World& world, engine::Vec3 target);
    // Up to tryCount random points within range of center, each snapped within 50; the first that lands.
    static bool GetRandomPlaceAround(engine::World& world, engine::Vec3 center, float range, engine::Vec3& result,
                                     int tryCount);
};

}  // namespace Vexmor
