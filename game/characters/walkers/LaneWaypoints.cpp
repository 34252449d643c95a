/*
 * Holds lane waypoints, each a place with a driving direction. With _fromTown set, Awake replaces
 * the list by lanes laid along the walks of a built town; otherwise the list stays as it is.
 */
#include "game/characters/walkers/LaneWaypoints.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/level/town/TownBuilder.h"

void LaneWaypoints::Waypoint::Describe(engine::Fields<Waypoint>& f) {
    f.Add("Position", &Waypoint::Position).Add("Direction", &Waypoint::Direction);
}

engine::Vec3 LaneWaypoints::Waypoint::Left() const {
    const engine::Vec3 level = engine::math::Normalized({Direction.x, 0, Direction.z});
    // Left-handed, Y up: the right of forward (x, z) is (z, -x).
    return {-level.z, 0, level.x};
}

void LaneWaypoints::Describe(engine::Fields<LaneWaypoints>& f) {
    f.Add("_waypoints", &LaneWaypoints::_waypoints).Add("_fromTown", &LaneWaypoints::_fromTown);
}

void LaneWaypoints::Awake() {
    if (!_fromTown) return;
    const auto* town = GetWorld().FindFirst<game::TownBuilder>();
    if (!town || !town->IsBuilt()) {
        engine::Log::Error("{}: no built town to lay lanes in", GetObject().Path());
        return;
    }
    LayBeside(town->Walks());
}

void LaneWaypoints::LayBeside(const std::vector<std::vector<engine::Vec3>>& walks) {
    _waypoints.clear();
    for (const auto& walk : walks) {
        for (size_t i = 0; i < walk.size(); ++i) {
            // The modulo joins the last point to the first, closing the ring.
            const engine::Vec3 a = walk[i], b = walk[(i + 1) % walk.size()];
            const float length = glm::distance(a, b);
            // Repeated points have no direction and would divide by zero.
            if (length <= 0) continue;
            const engine::Vec3 dir = (b - a) / length;
            // A side of 6 gives ceil(2.4) = 3 waypoints at 0, 2 and 4; the end is left to the next
            // side, which starts there.
            const int n = static_cast<int>(std::ceil(length / Spacing));
            for (int k = 0; k < n; ++k) {
                Waypoint w;
                w.Direction = dir;
                // The walk's street lies to its right.
                w.Position = a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)) - w.Left() * LaneOffset;
                _waypoints.push_back(w);
            }
        }
    }
}
