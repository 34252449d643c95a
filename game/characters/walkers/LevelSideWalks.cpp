/*
 * Turns lane waypoints into pavement points and answers searches over them. Awake fills the list
 * through SetPoints; walkers then ask for the nearest point or for an unvisited one in reach.
 */
#include "game/characters/walkers/LevelSideWalks.h"

#include <algorithm>
#include <limits>

#include "engine/scene/World.h"
#include "game/characters/walkers/LaneWaypoints.h"

namespace {
float Across(engine::Vec3 a, engine::Vec3 b) { return glm::distance(engine::Vec2(a.x, a.z), engine::Vec2(b.x, b.z)); }
// Another point counts as a neighbour only when it is not on the same spot.
constexpr float SameSpotSquared = 1e-10f;
}  // namespace

void LevelSideWalks::Describe(engine::Fields<LevelSideWalks>& f) { f.Add("_lanes", &LevelSideWalks::_lanes); }

LevelSideWalks* LevelSideWalks::Of(engine::World& world) { return world.FindFirst<LevelSideWalks>(); }

void LevelSideWalks::Awake() {
    if (!_lanes) _lanes = GetWorld().FindFirst<LaneWaypoints>();
    _waypointsPositions.clear();
    // Takes the lanes as they are now; lanes laid afterwards need another SetPoints call.
    if (const LaneWaypoints* lanes = _lanes.Get()) SetPoints(*lanes);
}

void LevelSideWalks::SetPoints(const LaneWaypoints& lanes) {
    std::vector<engine::Vec3> all;
    for (const LaneWaypoints::Waypoint& w : lanes.Waypoints()) all.push_back(w.Position + w.Left() * SideOffset);
    _waypointsPositions.clear();
    // Squared like d below: points 2.5 apart give 6.25 < 9 and keep each other, points 3 apart do
    // not.
    const float near = NeighbourDistance * NeighbourDistance;
    for (const engine::Vec3 p : all) {
        // Each point also meets itself here, at distance 0, which SameSpotSquared rules out.
        const bool hasNeighbour = std::any_of(all.begin(), all.end(), [&](engine::Vec3 q) {
            const float d = glm::dot(p - q, p - q);
            return d >= SameSpotSquared && d < near;
        });
        if (hasNeighbour) _waypointsPositions.push_back(p);
    }
}

engine::Vec3 LevelSideWalks::GetClosesPoint(engine::Vec3 position) const {
    engine::Vec3 best(0);
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Vec3 p : _waypointsPositions) {
        const float d = Across(p, position);
        if (d < bestDistance) bestDistance = d, best = p;
    }
    return best;
}

bool LevelSideWalks::TryGetClosesPoints(engine::Vec3 position, engine::Vec3& result,
                                        std::vector<engine::Vec3>& previous, float maxDist) const {
    result = position;
    // Starting from 3 the radius goes 3, 4 and so on to 10, and that last pass is still searched
    // before giving up. Within a pass list order decides, so a point 2.9 away can win over one at
    // 0.5.
    for (float radius = maxDist;; radius += 1) {
        for (const engine::Vec3 p : _waypointsPositions) {
            if (Across(p, position) >= radius) continue;
            const bool visited = std::any_of(previous.begin(), previous.end(),
                                             [&](engine::Vec3 q) { return glm::distance(p, q) <= VisitedDistance; });
            if (visited) continue;
            // The caller's list grows only on success, which keeps this point out of the next
            // search.
            previous.push_back(p);
            result = p;
            return true;
        }
        if (radius >= MaxSearchDistance) return false;
    }
}
