#pragma once
// Hands Bullet's solver each island's bodies, contacts and joints, batched as Bullet's own callback batches them.

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// Bullet's own callback finds an island's joints by scanning every joint of the world, once per island: a tumbling
// crowd of two hundred has some 150 islands and 2,000 joints, and the scan cost more than solving some of them. The
// joints come sorted by island, so this one finds the island's run by halving; what reaches the solver, and in which
// order, is the same.
class IslandSolver final : public btSimulationIslandManager::IslandCallback {
public:
    static int IslandOf(const btTypedConstraint* joint) {
        const int a = joint->getRigidBodyA().getIslandTag();
        return a >= 0 ? a : joint->getRigidBodyB().getIslandTag();
    }
    // The order the joints must be sorted in.
    struct ByIsland {
        bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const {
            return IslandOf(a) < IslandOf(b);
        }
    };

    void Setup(btContactSolverInfo& info, btConstraintSolver& solver, btTypedConstraint** sorted, int count,
               btIDebugDraw* drawer, btDispatcher* dispatcher) {
        _info = &info;
        _solver = &solver;
        _sorted = sorted;
        _count = count;
        _drawer = drawer;
        _dispatcher = dispatcher;
        _bodies.resize(0);
        _manifolds.resize(0);
        _joints.resize(0);
        _jointsSolved = 0;
        _contactPairsSolved = 0;
    }

    // What this solve was handed: joints, and manifolds with contact points.
    int JointsSolved() const { return _jointsSolved; }
    int ContactPairsSolved() const { return _contactPairsSolved; }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int islandId) override {
        for (int i = 0; i < numManifolds; ++i) _contactPairsSolved += manifolds[i]->getNumContacts() > 0;
        if (islandId < 0) {
            _jointsSolved += _count;
            // Islands not split: everything goes in one group.
            _solver->solveGroup(bodies, numBodies, manifolds, numManifolds, _sorted, _count, *_info, _drawer,
                                _dispatcher);
            return;
        }
        btTypedConstraint** const end = _sorted + _count;
        btTypedConstraint** first = std::lower_bound(
            _sorted, end, islandId, [](const btTypedConstraint* j, int id) { return IslandOf(j) < id; });
        btTypedConstraint** last =
            std::upper_bound(first, end, islandId, [](int id, const btTypedConstraint* j) { return id < IslandOf(j); });
        const int joints = static_cast<int>(last - first);
        _jointsSolved += joints;
        if (_info->m_minimumSolverBatchSize <= 1) {
            _solver->solveGroup(bodies, numBodies, manifolds, numManifolds, joints > 0 ? first : nullptr, joints,
                                *_info, _drawer, _dispatcher);
            return;
        }
        for (int i = 0; i < numBodies; ++i) _bodies.push_back(bodies[i]);
        for (int i = 0; i < numManifolds; ++i) _manifolds.push_back(manifolds[i]);
        for (int i = 0; i < joints; ++i) _joints.push_back(first[i]);
        if (_joints.size() + _manifolds.size() > _info->m_minimumSolverBatchSize) Flush();
    }

    // Solves what the batch holds.
    void Flush() {
        _solver->solveGroup(_bodies.size() ? &_bodies[0] : nullptr, _bodies.size(),
                            _manifolds.size() ? &_manifolds[0] : nullptr, _manifolds.size(),
                            _joints.size() ? &_joints[0] : nullptr, _joints.size(), *_info, _drawer, _dispatcher);
        _bodies.resize(0);
        _manifolds.resize(0);
        _joints.resize(0);
    }

private:
    btContactSolverInfo* _info = nullptr;
    btConstraintSolver* _solver = nullptr;
    btTypedConstraint** _sorted = nullptr;
    int _count = 0;
    btIDebugDraw* _drawer = nullptr;
    btDispatcher* _dispatcher = nullptr;
    btAlignedObjectArray<btCollisionObject*> _bodies;
    btAlignedObjectArray<btPersistentManifold*> _manifolds;
    btAlignedObjectArray<btTypedConstraint*> _joints;
    int _jointsSolved = 0;
    int _contactPairsSolved = 0;
};

}  // namespace engine::detail
