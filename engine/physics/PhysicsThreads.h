#pragma once
// How many threads solve a physics world's islands.

namespace engine {

class PhysicsWorld;

// Threads solving separate islands side by side, the stepping one included; any count gives the same step.
// Below 1 means the default: the cores less one, at most four.
void SetSolverThreads(PhysicsWorld& world, int threads);
int SolverThreads(const PhysicsWorld& world);

}  // namespace engine
