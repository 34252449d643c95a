#pragma once
// Solves the step's island batches on a few threads of the world's own.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/StepThreads.h"

namespace engine::detail {

// What one step hands the solver: each batch is one solve, a run of each list.
struct SolverBatches {
    struct Batch {
        size_t firstBody = 0, bodies = 0;
        size_t firstManifold = 0, manifolds = 0;
        size_t firstJoint = 0, joints = 0;
    };
    std::vector<Batch> batches;
    std::vector<btCollisionObject*> bodies;
    std::vector<btPersistentManifold*> manifolds;
    std::vector<btTypedConstraint*> joints;

    void Clear() {
        batches.clear();
        bodies.clear();
        manifolds.clear();
        joints.clear();
    }
};

// Islands are independent: each batch is one call of a solver of its own, whose result depends only on what the
// batch holds, so batches go to separate solvers side by side on the world's step threads and a step comes out the
// same on any number of threads. Only a kinematic body can be in two batches (static ones are only read); Bullet
// marks it while solving, so batches that share one are solved in turn on one thread. A heap of ragdolls is one
// island, solved on one.
class SolverThreads {
public:
    SolverThreads(btConstraintSolver& own, StepThreads& threads) : _own(own), _threads(threads) {}

    void Solve(SolverBatches& batches, const btContactSolverInfo& info, btIDebugDraw* drawer, btDispatcher* dispatcher);

private:
    // Puts batches that share a kinematic body into one task; the biggest tasks come first.
    void Group(const SolverBatches& batches);
    void SolveBatch(btConstraintSolver& solver, size_t index);

    btConstraintSolver& _own;
    StepThreads& _threads;

    // Tasks of this step: runs of batch indices.
    std::vector<size_t> _taskStart, _taskBatches;
    // Grouping's working lists, kept between steps so that a step allocates nothing once they have grown.
    std::vector<size_t> _order;
    std::vector<size_t> _parent;
    std::vector<std::pair<const btCollisionObject*, size_t>> _kinematicUses;
    std::vector<size_t> _runStart, _runCost, _runs;

    // The step being solved.
    SolverBatches* _batches = nullptr;
    const btContactSolverInfo* _info = nullptr;
    btIDebugDraw* _drawer = nullptr;
    btDispatcher* _dispatcher = nullptr;

    // A solver for each step thread past the calling one, which solves with the world's own.
    std::vector<std::unique_ptr<btSequentialImpulseConstraintSolver>> _solvers;
};

}  // namespace engine::detail
