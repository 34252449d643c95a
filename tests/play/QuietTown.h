#pragma once
// For play tests that stage a still scene in the town: its spawners stop and their people go, and so does its
// traffic, so that nobody walks or drives into what the test arranges.
#include "engine/scene/World.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/vehicles/ai/AiCarsManager.h"

namespace playtest {

inline void QuietTown(engine::World& world) {
    LevelSpawner::QuietAll(world);
    AiCar::AiCarsManager::QuietAll(world);
}

}  // namespace playtest
