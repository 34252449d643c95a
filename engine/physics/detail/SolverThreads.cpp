// The world's solver threads: tasks of island batches, taken in turn by whichever thread is free.

#include "engine/physics/detail/SolverThreads.h"

#include <algorithm>
#include <numeric>

namespace engine::detail {

namespace {

// Below this many contacts and joints in a step, waking the other threads costs more than they save.
constexpr size_t MinRowsForThreads = 64;

size_t Root(std::vector<size_t>& parent, size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

}  // namespace

void SolverThreads::Group(const SolverBatches& batches) {
    const size_t count = batches.batches.size();
    _parent.resize(count);
    std::iota(_parent.begin(), _parent.end(), size_t{0});
    // Every kinematic body each batch touches; batches that name the same one are joined.
    _kinematicUses.clear();
    const auto use = [&](size_t batch, const btCollisionObject& body) {
        if (body.isKinematicObject()) _kinematicUses.emplace_back(&body, batch);
    };
    for (size_t b = 0; b < count; ++b) {
        const SolverBatches::Batch& batch = batches.batches[b];
        for (size_t i = 0; i < batch.manifolds; ++i) {
            const btPersistentManifold& m = *batches.manifolds[batch.firstManifold + i];
            use(b, *m.getBody0());
            use(b, *m.getBody1());
        }
        for (size_t i = 0; i < batch.joints; ++i) {
            const btTypedConstraint& j = *batches.joints[batch.firstJoint + i];
            use(b, j.getRigidBodyA());
            use(b, j.getRigidBodyB());
        }
    }
    // The lowest batch of a group is its root whatever order the bodies sort in, so that tasks come in the same
    // order on every run.
    std::sort(_kinematicUses.begin(), _kinematicUses.end());
    for (size_t i = 1; i < _kinematicUses.size(); ++i) {
        if (_kinematicUses[i].first != _kinematicUses[i - 1].first) continue;
        const size_t a = Root(_parent, _kinematicUses[i].second), b = Root(_parent, _kinematicUses[i - 1].second);
        _parent[std::max(a, b)] = std::min(a, b);
    }
    // Tasks by root, each keeping batch order; the costliest first, so that no thread starts a big one last.
    _order.resize(count);
    std::iota(_order.begin(), _order.end(), size_t{0});
    for (size_t b = 0; b < count; ++b) _parent[b] = Root(_parent, b);
    std::stable_sort(_order.begin(), _order.end(), [&](size_t a, size_t b) { return _parent[a] < _parent[b]; });
    _runStart.clear();
    _runCost.clear();
    for (size_t i = 0; i < count; ++i) {
        const size_t b = _order[i];
        if (i == 0 || _parent[b] != _parent[_order[i - 1]]) {
            _runStart.push_back(i);
            _runCost.push_back(0);
        }
        const SolverBatches::Batch& batch = batches.batches[b];
        _runCost.back() += batch.bodies + batch.manifolds * 4 + batch.joints * 6;
    }
    _runStart.push_back(count);
    _runs.resize(_runCost.size());
    std::iota(_runs.begin(), _runs.end(), size_t{0});
    std::stable_sort(_runs.begin(), _runs.end(), [&](size_t a, size_t b) { return _runCost[a] > _runCost[b]; });
    // Flattened in the new order: task t is _taskBatches[_taskStart[t], _taskStart[t + 1]).
    _taskStart.clear();
    _taskBatches.clear();
    for (size_t run : _runs) {
        _taskStart.push_back(_taskBatches.size());
        for (size_t i = _runStart[run]; i < _runStart[run + 1]; ++i) _taskBatches.push_back(_order[i]);
    }
    _taskStart.push_back(count);
}

void SolverThreads::SolveBatch(btConstraintSolver& solver, size_t index) {
    SolverBatches& s = *_batches;
    const SolverBatches::Batch& b = s.batches[index];
    btCollisionObject** const bodies = s.bodies.data() + b.firstBody;
    btPersistentManifold** const manifolds = s.manifolds.data() + b.firstManifold;
    btTypedConstraint** const joints = s.joints.data() + b.firstJoint;
    solver.solveGroup(b.bodies ? bodies : nullptr, static_cast<int>(b.bodies), b.manifolds ? manifolds : nullptr,
                      static_cast<int>(b.manifolds), b.joints ? joints : nullptr, static_cast<int>(b.joints), *_info,
                      _drawer, _dispatcher);
}

void SolverThreads::Solve(SolverBatches& batches, const btContactSolverInfo& info, btIDebugDraw* drawer,
                          btDispatcher* dispatcher) {
    _batches = &batches;
    _info = &info;
    _drawer = drawer;
    _dispatcher = dispatcher;
    // A batch's result depends only on what it holds, so on one thread they are solved in their own order.
    if (_threads.Threads() == 1 || batches.batches.size() < 2 ||
        batches.manifolds.size() + batches.joints.size() < MinRowsForThreads) {
        for (size_t b = 0; b < batches.batches.size(); ++b) SolveBatch(_own, b);
        return;
    }
    Group(batches);
    // Made before the round: the list does not change while the workers read it.
    while (_solvers.size() + 1 < static_cast<size_t>(_threads.Threads()))
        _solvers.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
    auto solve = [this](size_t worker, size_t task) {
        btConstraintSolver& solver = worker == 0 ? _own : *_solvers[worker - 1];
        for (size_t i = _taskStart[task]; i < _taskStart[task + 1]; ++i) SolveBatch(solver, _taskBatches[i]);
    };
    _threads.Run(_taskStart.size() - 1, solve);
}

}  // namespace engine::detail
