#pragma once
// For play tests that stage a still scene in the town: its spawners stop and their people go, and so does its
// traffic, so that nobody walks or drives into what the test arranges.
#include <vector>

#include "engine/scene/World.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/vehicles/ai/AiCarsManager.h"

namespace playtest {

inline void QuietTown(engine::World& world) {
    LevelSpawner::QuietAll(world);
    AiCar::AiCarsManager::QuietAll(world);
}

// The town quiet and without anybody in it, for tests whose people must find nobody but whom the test sets down.
inline void EmptyTown(engine::World& world) {
    QuietTown(world);
    std::vector<LevelItemCharacter*> people;
    world.FindAll(people, true);
    for (LevelItemCharacter* person : people) world.Destroy(person->GetObject());
}

}  // namespace playtest
