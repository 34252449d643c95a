#pragma once
// For play tests that stage a still scene in the town: its spawners stop and their people go, so that nobody
// walks into what the test arranges.
#include "engine/scene/World.h"
#include "game/ai/spawners/LevelSpawner.h"

namespace playtest {

inline void QuietTown(engine::World& world) { LevelSpawner::QuietAll(world); }

}  // namespace playtest
