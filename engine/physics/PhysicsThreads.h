#pragma once
// How many threads step a physics world.

namespace engine {

class PhysicsWorld;

// Threads taking the parts of a step that split into independent tasks (separate islands' solves, the contacts of
// pairs already touching or near), the stepping one included; any count gives the same step. Below 1 means the
// default: the cores less one, at most four.
void SetPhysicsThreads(PhysicsWorld& world, int threads);
int PhysicsThreads(const PhysicsWorld& world);

}  // namespace engine
