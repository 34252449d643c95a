#pragma once
// Hands Bullet's solver each island's bodies, contacts and joints, batched as Bullet's own callback batches them.

#include <algorithm>
#include <iterator>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/SolverThreads.h"

namespace engine::detail {

// Bullet's own callback finds an island's joints by scanning every joint of the world, once per island: a tumbling
// crowd of two hundred has some 150 islands and 2,000 joints, and the scan cost more than solving some of them. The
// joints come sorted by island, so this one finds the island's run by halving. Batches are only gathered while the
// islands are built, and solved afterwards (see SolverThreads); what each solve is handed, and in which order, is as
// Bullet's callback hands it.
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

    void Setup(const btContactSolverInfo& info, btTypedConstraint** sorted, int count) {
        _info = &info;
        _sorted = sorted;
        _count = count;
        _open = {};
        _handed = 0;
        _batches.Clear();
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
            // Islands not split: everything goes in one group.
            _jointsSolved += _count;
            Add(bodies, numBodies, manifolds, numManifolds, _sorted, _count);
            Close();
            return;
        }
        btTypedConstraint** const end = _sorted + _count;
        btTypedConstraint** first = std::lower_bound(
            _sorted, end, islandId, [](const btTypedConstraint* j, int id) { return IslandOf(j) < id; });
        btTypedConstraint** last =
            std::upper_bound(first, end, islandId, [](int id, const btTypedConstraint* j) { return id < IslandOf(j); });
        const int joints = static_cast<int>(last - first);
        _jointsSolved += joints;
        Add(bodies, numBodies, manifolds, numManifolds, first, joints);
        // Cut where Bullet's callback cuts, empty manifolds counted: a batch's contacts take as many iterations as
        // its most demanding joint, so where batches end is part of the result.
        if (_info->m_minimumSolverBatchSize <= 1 || _handed > static_cast<size_t>(_info->m_minimumSolverBatchSize))
            Close();
    }

    // Ends the batch being gathered; the batches are then ready to solve.
    SolverBatches& Finish() {
        Close();
        return _batches;
    }

private:
    void Add(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
             btTypedConstraint** joints, int numJoints) {
        _batches.bodies.insert(_batches.bodies.end(), bodies, bodies + numBodies);
        // A manifold without points (bounds that overlap, shapes that do not touch) makes no rows: the solver
        // would only take in and write back its bodies, which are the island's own or unmoved by it. In a heap
        // most manifolds are such.
        std::copy_if(manifolds, manifolds + numManifolds, std::back_inserter(_batches.manifolds),
                     [](const btPersistentManifold* m) { return m->getNumContacts() > 0; });
        _batches.joints.insert(_batches.joints.end(), joints, joints + numJoints);
        _open.bodies += numBodies;
        _open.manifolds = _batches.manifolds.size() - _open.firstManifold;
        _open.joints += numJoints;
        _handed += static_cast<size_t>(numManifolds + numJoints);
    }
    // Every awake body goes through one solve, as that is where gravity and forces reach its velocity.
    void Close() {
        _handed = 0;
        if (_open.bodies + _open.manifolds + _open.joints == 0) return;
        _batches.batches.push_back(_open);
        _open = {};
        _open.firstBody = _batches.bodies.size();
        _open.firstManifold = _batches.manifolds.size();
        _open.firstJoint = _batches.joints.size();
    }

    const btContactSolverInfo* _info = nullptr;
    btTypedConstraint** _sorted = nullptr;
    int _count = 0;
    SolverBatches::Batch _open;
    // Manifolds and joints Bullet handed for the open batch.
    size_t _handed = 0;
    SolverBatches _batches;
    int _jointsSolved = 0;
    int _contactPairsSolved = 0;
};

}  // namespace engine::detail
