#pragma once
// The map's pavements as walking points: each lane waypoint's point beside it, kept only where another point lies
// near, so that a walker always has somewhere to go next.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class LaneWaypoints;

class LevelSideWalks : public engine::Component {
public:
    // From a lane waypoint to the pavement beside it, towards its left.
    static constexpr float SideOffset = 4;
    // A point with no other this near is dropped.
    static constexpr float NeighbourDistance = 3;
    // Searches for a next point widen by a metre up to this radius.
    static constexpr float MaxSearchDistance = 10;
    // A point this near a visited one counts as visited.
    static constexpr float VisitedDistance = 0.1f;

    static void Describe(engine::Fields<LevelSideWalks>& f);
    // The scene's pavements; null in a map without them.
    static LevelSideWalks* Of(engine::World& world);

    void Awake() override;

    const std::vector<engine::Vec3>& WaypointsPositions() const { return _waypointsPositions; }
    // The point nearest across the ground, the first of equals; zero when there are none.
    engine::Vec3 GetClosesPoint(engine::Vec3 position) const;
    // The first point in list order within maxDist across the ground and not yet visited, widening the search
    // to MaxSearchDistance; it joins previous. False (result = position) when there is none.
    bool TryGetClosesPoints(engine::Vec3 position, engine::Vec3& result, std::vector<engine::Vec3>& previous,
                            float maxDist) const;
    // Points beside the lanes, lonely ones dropped.
    void SetPoints(const LaneWaypoints& lanes);

private:
    engine::Ref<LaneWaypoints> _lanes;
    std::vector<engine::Vec3> _waypointsPositions;
};
