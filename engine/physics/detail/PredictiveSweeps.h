#pragma once
// The predictive contacts of fast bodies, with each sweep's candidates taken from the pairs the broadphase found.

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/LayeredBroadphase.h"

namespace engine::detail {

// Bullet sweeps a small sphere along each fast body's step and puts a contact where it first hits, so that the
// solver stops the body short of what it would pass through. Bullet finds the sweep's candidates by walking the
// broadphase tree along the path, once per body; in a tumbling crowd nearly every limb sweeps, and the walks cost
// more than the rest of the collision work. A body's bounds already span its whole step (its pose now and the one
// predicted), so where the sphere's path lies inside them, every leaf the path can meet overlaps those bounds and
// has a pair with the body: those pairs are the candidates, with the same filters and the same hit test. A path
// that leaves its bounds (a sphere off the body's centre) is walked as Bullet walks it.
class PredictiveSweeps {
public:
    struct Sweep {
        btRigidBody* body;
        btTransform to;
    };

    // Whether a body sweeps this step, and where to: awake, moved by the simulation, convex, with continuous
    // collision, and going further in the step than its threshold.
    static bool Sweeps(btRigidBody& body, btScalar step, btTransform& to);

    // The pairs must be those of this step's bounds. Adds a manifold to `made` for each sweep that hits, in order.
    void Run(btCollisionWorld& world, LayeredBroadphase& broadphase, const std::vector<Sweep>& sweeps,
             btAlignedObjectArray<btPersistentManifold*>& made);

private:
    void GatherCandidates(btCollisionWorld& world, const std::vector<Sweep>& sweeps);

    // Each sweep's candidates are _candidates[_first[i]] up to _first[i + 1].
    std::vector<int> _sweepOf;
    std::vector<int> _first;
    std::vector<int> _fill;
    std::vector<btBroadphaseProxy*> _candidates;
};

}  // namespace engine::detail
