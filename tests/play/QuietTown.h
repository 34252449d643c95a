#pragma once
// For play tests that stage a still scene in the town: its spawners stop and their people go, so that nobody
// walks into what the test arranges.
#include <vector>

#include "engine/scene/World.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/characters/LevelItemCharacter.h"

namespace playtest {

inline void QuietTown(engine::World& world) {
    std::vector<LevelSpawner*> spawners;
    world.FindAll(spawners, true);
    std::vector<LevelItemCharacter*> all;
    world.FindAll(all, true);
    for (LevelSpawner* s : spawners) {
        s->SetEnabled(false);
        for (LevelItemCharacter* c : all)
            if (s->HasItem(c)) c->DestroyItem();
    }
}

}  // namespace playtest
