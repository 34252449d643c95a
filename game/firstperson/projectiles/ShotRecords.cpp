/*
 * Finds a shooter's hole list by handle, first erasing the entries whose handle no longer
 * resolves.
 */
#include "game/firstperson/projectiles/ShotRecords.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace FPC {

ShotRecords& ShotRecords::Of(engine::World& world) { return world.GetOrAddSystem<ShotRecords>(); }

std::vector<engine::Ref<engine::Object>>& ShotRecords::HolesOf(const engine::Component& shooter) {
    std::erase_if(_holes, [](const auto& entry) { return !engine::Tracked::Resolve(entry.first); });
    for (auto& [owner, holes] : _holes)
        if (owner == shooter.GetHandle()) return holes;
    // The returned reference points into the vector, so a later call may invalidate it.
    return _holes.emplace_back(shooter.GetHandle(), std::vector<engine::Ref<engine::Object>>{}).second;
}

}  // namespace FPC
