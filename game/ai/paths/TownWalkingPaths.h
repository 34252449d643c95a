#pragma once
// Lays the level's walking paths along the town's pavements: on waking it makes one closed path of waypoints for
// each of the town's walks, under a walking-path controller of its own.

#include "engine/scene/Component.h"

class TownWalkingPaths : public engine::Component {
public:
    static void Describe(engine::Fields<TownWalkingPaths>&) {}

    void Awake() override;
};
