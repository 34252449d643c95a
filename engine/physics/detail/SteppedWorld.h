#pragma once
// Bullet's world, with one step made cheaper for sleeping bodies and fast ones.

#include <algorithm>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/IslandSolver.h"
#include "engine/physics/detail/LayeredBroadphase.h"
#include "engine/physics/detail/ListPlaces.h"
#include "engine/physics/detail/PredictiveSweeps.h"

namespace engine::detail {

class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* dispatcher, LayeredBroadphase* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* configuration, StepThreads& threads)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
          _broadphase(*broadphase),
          _threads(*solver, threads) {}

    // A placed object's bounds, as Bullet's own update works them out, kept for the step's pass over the bounds.
    void RefreshAabb(btCollisionObject& object) {
        updateSingleAabb(&object);
        Remember(object);
    }

    // Its kind changes: see Known.
    void ForgetAabb(const btCollisionObject& object) { Forget(object.getWorldArrayIndex()); }

    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
        Forget(object->getWorldArrayIndex());
    }
    // Bullet moves the last object into the slot one leaves.
    void removeCollisionObject(btCollisionObject* object) override {
        const int index = object->getWorldArrayIndex();
        btDiscreteDynamicsWorld::removeCollisionObject(object);
        Forget(index);
    }
    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        _bodyPlaces.Appended(m_nonStaticRigidBodies, body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        _bodyPlaces.Appended(m_nonStaticRigidBodies, body);
    }
    // Bullet's own removal, with the body found by its place: a crowd turning into ragdolls takes many bodies out
    // of a town's long list.
    void removeRigidBody(btRigidBody* body) override {
        const int index = body->getWorldArrayIndex();
        _bodyPlaces.Remove(m_nonStaticRigidBodies, body);
        btCollisionWorld::removeCollisionObject(body);
        Forget(index);
    }
    void addConstraint(btTypedConstraint* joint, bool disableCollisions) override {
        btDiscreteDynamicsWorld::addConstraint(joint, disableCollisions);
        _jointPlaces.Appended(m_constraints, joint);
    }
    void removeConstraint(btTypedConstraint* joint) override {
        _jointPlaces.Remove(m_constraints, joint);
        joint->getRigidBodyA().removeConstraintRef(joint);
        joint->getRigidBodyB().removeConstraintRef(joint);
    }

    // Of the last step's solve.
    int JointsSolved() const { return _islands.JointsSolved(); }
    int ContactPairsSolved() const { return _islands.ContactPairsSolved(); }

protected:
    // Bullet predicts the motion of every non-static body, sleeping or not, and damps each one; the engine
    // damps by itself (its drag is a rate), and a sleeping body does not move. So only awake bodies are visited.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }

    // A kinematic body the game set down where it is has its last transform set there too, so Bullet's velocity
    // from the one to the other, worked out for every limb of a standing crowd at each step (a turn undone, through
    // a quaternion and an arccosine), comes to nothing. Such a body is given none without the working out; one
    // moved otherwise keeps Bullet's. A velocity is set only when it changes, since each setting counts as a
    // change of the body.
    void saveKinematicState(btScalar timeStep) override {
        const btVector3 none(0, 0, 0);
        // A body changes kind only by being made again (a static one never), so the kinematic ones are all here.
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            if (timeStep == 0 || body->getMotionState() ||
                !(body->getInterpolationWorldTransform() == body->getWorldTransform())) {
                body->saveKinematicState(timeStep);
                continue;
            }
            if (body->getLinearVelocity() != none) body->setLinearVelocity(none);
            if (body->getAngularVelocity() != none) body->setAngularVelocity(none);
            if (body->getInterpolationLinearVelocity() != none) body->setInterpolationLinearVelocity(none);
            if (body->getInterpolationAngularVelocity() != none) body->setInterpolationAngularVelocity(none);
        }
    }

    // Bullet sweeps a fast body twice a step: for its predictive contacts, and again as it moves it, to clamp the
    // motion at the first hit. Where the first sweep met nothing the path is clear, and the body moves unswept;
    // the others keep Bullet's clamp. Slot order is kept, so that a run repeats.
    void integrateTransforms(btScalar timeStep) override {
        _met.clear();
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) _met.push_back(m_predictiveManifolds[i]->getBody0());
        std::sort(_met.begin(), _met.end());
        _clamped.clear();
        btTransform predicted;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (std::binary_search(_met.begin(), _met.end(), body)) {
                _clamped.push_back(body);
                continue;
            }
            body->setHitFraction(1.0f);
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->predictIntegratedTransform(timeStep, predicted);
            body->proceedToTransform(predicted);
        }
        ByReach(_clamped,
                [&](btRigidBody** bodies, int count) { integrateTransformsInternal(bodies, count, timeStep); });
    }

    // As Bullet solves, with each island's joints found by halving (see IslandSolver), and the batches solved side
    // by side (see SolverThreads).
    // A joint between two bodies that are in no island (kinematic or static: a standing crowd's animated limbs)
    // reaches no solve when islands are split, so it is left out of the sort.
    void solveConstraints(btContactSolverInfo& solverInfo) override {
        const bool split = m_islandManager->getSplitIslands();
        m_sortedConstraints.resize(0);
        for (int i = 0; i < m_constraints.size(); ++i)
            if (!split || IslandSolver::IslandOf(m_constraints[i]) >= 0)
                m_sortedConstraints.push_back(m_constraints[i]);
        m_sortedConstraints.quickSort(IslandSolver::ByIsland());
        _islands.Setup(solverInfo, m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr,
                       m_sortedConstraints.size());
        m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
        m_islandManager->buildAndProcessIslands(getDispatcher(), this, &_islands);
        _threads.Solve(_islands.Finish(), solverInfo, getDebugDrawer(), getDispatcher());
        m_constraintSolver->allSolved(solverInfo, getDebugDrawer());
    }

    // Bullet sweeps fast bodies for their predictive contacts before it moves the bounds and finds the pairs; here
    // the bounds and pairs come first, as each sweep's candidates are its body's pairs (see PredictiveSweeps).
    void createPredictiveContacts(btScalar timeStep) override {
        releasePredictiveContacts();
        // Only awake bodies with continuous collision can sweep; Bullet resets every body's hit fraction.
        _sweeps.clear();
        btTransform predicted;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            body->setHitFraction(1.0f);
            if (getDispatchInfo().m_useContinuous && PredictiveSweeps::Sweeps(*body, timeStep, predicted))
                _sweeps.push_back({body, predicted});
        }
        if (_sweeps.empty()) return;
        updateAabbs();
        computeOverlappingPairs();
        _pairsFound = true;
        _predictive.Run(*this, _broadphase, _sweeps, m_predictiveManifolds);
    }

    // Bullet works out every awake object's bounds again at each step. A kinematic object keeps its place between
    // placings, so where neither its pose nor its shape was set since its bounds were last worked out, the same
    // bounds are set again: the broadphase sees the same calls in the same order.
    void updateAabbs() override {
        _known.resize(static_cast<size_t>(m_collisionObjects.size()));
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            const Known& known = _known[static_cast<size_t>(i)];
            if (known.object == object && known.revision == object->getUpdateRevisionInternal()) {
                const btVector3 low = known.low, high = known.high;
                m_broadphasePairCache->setAabb(object->getBroadphaseHandle(), low, high, m_dispatcher1);
                continue;
            }
            updateSingleAabb(object);
            Remember(*object);
        }
    }

    // The step's collision pass, less what the predictive contacts already did.
    void performDiscreteCollisionDetection() override {
        if (!_pairsFound) {
            btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
            return;
        }
        _pairsFound = false;
        getDispatcher()->dispatchAllCollisionPairs(getPairCache(), getDispatchInfo(), getDispatcher());
    }

private:
    // A kinematic object's bounds when last worked out, by its slot in the world, and the count of its pose and shape
    // settings then. Only the solver moves a body without counting, and only while it is dynamic: a body whose kind
    // changes is forgotten, as is a slot whose object leaves or arrives.
    struct Known {
        const btCollisionObject* object = nullptr;
        int revision = 0;
        btVector3 low, high;
    };
    void Remember(const btCollisionObject& object) {
        const int index = object.getWorldArrayIndex();
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (index < 0 || !proxy) return;
        if (static_cast<size_t>(index) >= _known.size()) _known.resize(static_cast<size_t>(index) + 1);
        Known& known = _known[static_cast<size_t>(index)];
        // Bullet takes an object with absurd bounds out of the simulation and leaves its bounds as they were.
        if (!object.isKinematicObject() || object.getActivationState() == DISABLE_SIMULATION) {
            known.object = nullptr;
            return;
        }
        known = {&object, object.getUpdateRevisionInternal(), proxy->m_aabbMin, proxy->m_aabbMax};
    }
    void Forget(int index) {
        if (index >= 0 && static_cast<size_t>(index) < _known.size())
            _known[static_cast<size_t>(index)].object = nullptr;
    }

    // Runs a pass over the bodies that meet only layers of the main tree with sweeps held to it, then over the rest
    // unheld. Each run keeps slot order.
    template <class Pass>
    void ByReach(std::vector<btRigidBody*>& bodies, Pass pass) {
        const uint32_t apart = _broadphase.ApartLayers();
        const auto near = std::stable_partition(bodies.begin(), bodies.end(), [&](const btRigidBody* body) {
            const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
            return !proxy || (static_cast<uint32_t>(proxy->m_collisionFilterMask) & apart) == 0;
        });
        const auto count = [](auto from, auto to) { return static_cast<int>(to - from); };
        if (near != bodies.begin()) {
            const LayeredBroadphase::Scope held(_broadphase, ~apart);
            pass(bodies.data(), count(bodies.begin(), near));
        }
        if (near != bodies.end()) pass(bodies.data() + count(bodies.begin(), near), count(near, bodies.end()));
    }

    LayeredBroadphase& _broadphase;
    ListPlaces<btRigidBody> _bodyPlaces;
    ListPlaces<btTypedConstraint> _jointPlaces;
    IslandSolver _islands;
    SolverThreads _threads;
    PredictiveSweeps _predictive;
    std::vector<PredictiveSweeps::Sweep> _sweeps;
    // This step's bounds and pairs are already found.
    bool _pairsFound = false;
    std::vector<const btCollisionObject*> _met;
    std::vector<btRigidBody*> _clamped;
    std::vector<Known> _known;
};

}  // namespace engine::detail
