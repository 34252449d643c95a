#pragma once
// Solves the step's island batches on a few threads of the world's own.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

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

// Bullet's threaded world and solvers need a Bullet built with thread support, and the one the game links is not:
// its default task scheduler cannot be made, its parallel loops run on the calling thread and its locks do
// nothing. So no Bullet task scheduler is set (nor any other process-wide state); the world keeps threads of its
// own. Islands are independent: each batch is one call of a solver of its own, whose result depends only on what
// the batch holds, so batches go to separate solvers side by side and a step comes out the same on any number of
// threads. Only a kinematic body can be in two batches (static ones are only read); Bullet marks it while solving,
// so batches that share one are solved in turn on one thread. A heap of ragdolls is one island, solved on one.
class SolverThreads {
public:
    // The cores less one, which the frame loop and the machine's other work keep, and at most four.
    static int DefaultThreads();

    explicit SolverThreads(btConstraintSolver& own) : _own(own) {}
    ~SolverThreads();
    SolverThreads(const SolverThreads&) = delete;
    SolverThreads& operator=(const SolverThreads&) = delete;

    // Threads solving, the calling one included; 1 solves everything on the calling thread.
    void SetThreads(int threads);
    int Threads() const { return _threads; }

    void Solve(SolverBatches& batches, const btContactSolverInfo& info, btIDebugDraw* drawer, btDispatcher* dispatcher);

private:
    // Puts batches that share a kinematic body into one task; the biggest tasks come first.
    void Group(const SolverBatches& batches);
    void SolveTask(btConstraintSolver& solver, size_t task);
    // Takes tasks until none is left.
    void Drain(btConstraintSolver& solver);
    // A worker made during a round starts as having seen the one before it.
    void Work(btConstraintSolver& solver, uint64_t seen);
    void StopWorkers();

    btConstraintSolver& _own;
    int _threads = 1;

    // Tasks of this step: runs of batch indices.
    std::vector<size_t> _taskStart, _taskBatches;
    // Grouping's working lists, kept between steps so that a step allocates nothing once they have grown.
    std::vector<size_t> _order;
    std::vector<size_t> _parent;
    std::vector<std::pair<const btCollisionObject*, size_t>> _kinematicUses;
    std::vector<size_t> _runStart, _runCost, _runs;

    // The step being solved, read by every worker.
    SolverBatches* _batches = nullptr;
    const btContactSolverInfo* _info = nullptr;
    btIDebugDraw* _drawer = nullptr;
    btDispatcher* _dispatcher = nullptr;
    std::atomic<size_t> _next{0};
    std::atomic<size_t> _unsolved{0};

    std::vector<std::unique_ptr<btSequentialImpulseConstraintSolver>> _solvers;
    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    uint64_t _round = 0;
    // The round still hands out tasks; workers taking part in it.
    bool _open = false;
    size_t _inside = 0;
    bool _stop = false;
};

}  // namespace engine::detail
