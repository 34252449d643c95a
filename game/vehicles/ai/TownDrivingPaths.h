#pragma once
// Lays the town's driving loops in its right-hand lanes and hands them to the traffic spawner on the same object:
// one loop clockwise round each block, in the lanes beside it, and one anticlockwise round the whole town in the
// outer lanes of the ring, so that every lane is driven in its own direction.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {
class TownLayout;
}

namespace AiCar {

class TownDrivingPaths : public engine::Component {
public:
    // From the street's centre line to the middle of its lane: off the centre of a 5 m lane, away from the kerb
    // where the parked cars stand.
    static constexpr float LaneOffset = 1.8f;
    // The arcs that round the corners: a right turn hugs the block's kerb and stays in its own quarter of the
    // crossing, wider than the longest car's turning circle at full steer; a left turn round the ring's inner kerb has
    // the whole crossing to sweep.
    static constexpr float RightTurnRadius = 8;
    static constexpr float LeftTurnRadius = 12;
    static constexpr float MaxSpacing = 25;

    static void Describe(engine::Fields<TownDrivingPaths>&) {}

    // The loops of a street grid, each a closed list of waypoints in driving order.
    static std::vector<std::vector<engine::Vec3>> MakeLoops(const game::TownLayout& layout);

    void Awake() override;
};

}  // namespace AiCar
