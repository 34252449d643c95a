/*
 * Both calls go straight to the step threads in the world's implementation, so each world has a
 * count of its own.
 */
#include "engine/physics/PhysicsThreads.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

void SetPhysicsThreads(PhysicsWorld& world, int threads) {
    world.Impl().threads.SetThreads(threads >= 1 ? threads : detail::StepThreads::DefaultThreads());
}

int PhysicsThreads(const PhysicsWorld& world) { return world.Impl().threads.Threads(); }

}  // namespace engine
