#pragma once
// For play tests and benchmarks that stage a still scene in the town: its spawners stop and their people go, and so
// does its traffic, so that nobody walks or drives into what the test arranges.
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/level/pickup/ItemPickUpArea.h"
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

// The pick-up areas within the radius take no notice of the player: one that he crosses, or that a fight knocks him
// into, would offer its ad, and the game waits behind the card.
inline void IgnorePickUpAreas(engine::World& world, engine::Vec3 around, float radius) {
    std::vector<ItemPickUpArea*> areas;
    world.FindAll(areas, true);
    for (ItemPickUpArea* a : areas)
        if (engine::Object* detector = a->GetObject().Find("Detect");
            detector && glm::distance(a->GetObject().Position(), around) < radius)
            if (auto* c = detector->GetComponent<engine::Collider>()) c->SetEnabled(false);
}

}  // namespace playtest
