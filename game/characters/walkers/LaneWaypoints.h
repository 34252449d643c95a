#pragma once
// The map's traffic lane waypoints: a place and a driving direction each. Listed in the scene, or laid along the
// town's streets when the town is built: a lane runs beside each pavement ring, one waypoint every few metres.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class LaneWaypoints : public engine::Component {
public:
    struct Waypoint {
        static void Describe(engine::Fields<Waypoint>& f);
        engine::Vec3 Position{0};
        engine::Vec3 Direction{0, 0, 1};
        // Across the lane to the driver's left, level.
        engine::Vec3 Left() const;
    };
    // From the middle of a pavement to the lane beside it.
    static constexpr float LaneOffset = 4;
    // Waypoints along a lane lie no farther apart than this.
    static constexpr float Spacing = 2.5f;

    static void Describe(engine::Fields<LaneWaypoints>& f);
    void Awake() override;

    const std::vector<Waypoint>& Waypoints() const { return _waypoints; }
    // One lane beside each closed walk, driven with the walk's kerb on its left.
    void LayBeside(const std::vector<std::vector<engine::Vec3>>& walks);

private:
    std::vector<Waypoint> _waypoints;
    bool _fromTown = false;
};
