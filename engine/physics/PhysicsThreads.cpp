#include "engine/physics/PhysicsThreads.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

void SetSolverThreads(PhysicsWorld& world, int threads) {
    world.Impl().world->Threads().SetThreads(threads >= 1 ? threads : detail::SolverThreads::DefaultThreads());
}

int SolverThreads(const PhysicsWorld& world) { return world.Impl().world->Threads().Threads(); }

}  // namespace engine
