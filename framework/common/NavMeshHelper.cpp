/*
 * Answers navigation mesh questions through the world's NavigationSystem; without that system each
 * query fails, and the random search is repeated calls of the snapping query.
 */
#include "framework/common/NavMeshHelper.h"

#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/World.h"

namespace Vexmor {

bool NavMeshHelper::GetPositionOnNavMesh(engine::World& world, engine::Vec3 place, engine::Vec3& result,
                                         float maxDistance) {
    // Cleared before the first exit, so a failed call never leaves the caller's old value in
    // result.
    result = engine::Vec3(0);
    auto* navigation = world.GetSystem<engine::NavigationSystem>();
    if (!navigation) return false;
    auto hit = navigation->SamplePosition(place, maxDistance, engine::AllNavAreas);
    if (!hit) return false;
    result = hit->position;
    return true;
}

bool NavMeshHelper::CanReachArea(engine::World& world, engine::Vec3 target) {
    auto* navigation = world.GetSystem<engine::NavigationSystem>();
    engine::NavPath path;
    return navigation && navigation->CalculatePath(target, target, engine::AllNavAreas, path) &&
           path.status == engine::NavPathStatus::Complete;
}

// The sphere offset varies height as well as x and z. Since snapping may move a point by up to 50,
// the place found can lie outside range.
bool NavMeshHelper::GetRandomPlaceAround(engine::World& world, engine::Vec3 center, float range, engine::Vec3& result,
                                         int tryCount) {
    for (int i = 0; i < tryCount; ++i)
        if (GetPositionOnNavMesh(world, center + world.Random().InsideUnitSphere() * range, result, 50)) return true;
    // Needed when tryCount is zero or less: the loop then makes no call that would clear result.
    result = engine::Vec3(0);
    return false;
}

}  // namespace Vexmor
