// Trigger pairs by overlap alone; see TriggerPairs.h.

#include "engine/physics/detail/TriggerPairs.h"

#include <new>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btPoolAllocator.h>

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine::detail {

namespace {

bool IsTrigger(const btCollisionObject& o) { return o.getUserIndex2() != NotATrigger; }

// The shapes' cores (without margins) no farther apart than their margins: the rounded shapes meet.
bool ConvexMeet(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.length2() < SIMD_EPSILON) guess.setValue(1, 0, 0);
    // Without a distance the cores overlap, or the search failed on a degenerate pair, which is taken as meeting.
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, result)) return true;
    return result.distance <= a.getMargin() + b.getMargin();
}

// Each of the mesh's triangles near the convex shape, until one meets it.
class TriangleMeet final : public btTriangleCallback {
public:
    TriangleMeet(const btConvexShape& convex, const btTransform& inMesh, btScalar margin)
        : _convex(convex), _inMesh(inMesh), _margin(margin) {}
    void processTriangle(btVector3* triangle, int /*partId*/, int /*triangleIndex*/) override {
        if (met) return;
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        shape.setMargin(_margin);
        met = ConvexMeet(_convex, _inMesh, shape, btTransform::getIdentity());
    }
    bool met = false;

private:
    const btConvexShape& _convex;
    const btTransform& _inMesh;
    btScalar _margin;
};

bool MeshMeet(const btConvexShape& convex, const btTransform& tc, const btConcaveShape& mesh, const btTransform& tm) {
    // In the mesh's own frame, where its triangles are given.
    const btTransform inMesh = tm.inverse() * tc;
    btVector3 low, high;
    convex.getAabb(inMesh, low, high);
    const btVector3 margin(mesh.getMargin(), mesh.getMargin(), mesh.getMargin());
    TriangleMeet meet(convex, inMesh, mesh.getMargin());
    mesh.processAllTriangles(&meet, low - margin, high + margin);
    return meet.met;
}

// Whether the two objects' shapes meet, for the pairs HandlesTriggerPair takes.
bool ShapesMeet(const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionShape* sa = a.getCollisionShape();
    const btCollisionShape* sb = b.getCollisionShape();
    const btTransform& ta = a.getWorldTransform();
    const btTransform& tb = b.getWorldTransform();
    if (sa->isConvex() && sb->isConvex())
        return ConvexMeet(*static_cast<const btConvexShape*>(sa), ta, *static_cast<const btConvexShape*>(sb), tb);
    if (sa->isConvex() && sb->isConcave())
        return MeshMeet(*static_cast<const btConvexShape*>(sa), ta, *static_cast<const btConcaveShape*>(sb), tb);
    if (sa->isConcave() && sb->isConvex())
        return MeshMeet(*static_cast<const btConvexShape*>(sb), tb, *static_cast<const btConcaveShape*>(sa), ta);
    return false;
}

// A pair with a trigger, of one convex shape against a convex shape or a mesh, neither a compound.
bool HandlesTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
    if (!IsTrigger(a) && !IsTrigger(b)) return false;
    const btCollisionShape* sa = a.getCollisionShape();
    const btCollisionShape* sb = b.getCollisionShape();
    if (sa->isCompound() || sb->isCompound()) return false;
    return (sa->isConvex() && (sb->isConvex() || sb->isConcave())) || (sa->isConcave() && sb->isConvex());
}

// One manifold, holding a single point while the pair's shapes meet.
class TriggerAlgorithm final : public btCollisionAlgorithm {
public:
    explicit TriggerAlgorithm(btCollisionDispatcher& dispatcher) : btCollisionAlgorithm(Info(dispatcher)) {}
    ~TriggerAlgorithm() override {
        if (_manifold) m_dispatcher->releaseManifold(_manifold);
    }
    TriggerAlgorithm(const TriggerAlgorithm&) = delete;
    TriggerAlgorithm& operator=(const TriggerAlgorithm&) = delete;

    void Test(const btCollisionObject& a, const btCollisionObject& b) {
        if (!_manifold) _manifold = m_dispatcher->getNewManifold(&a, &b);
        // A pair neither of whose objects moved meets as it did: a standing crowd's receivers on the ground, the
        // companions of items at rest.
        if (!_tested || !(a.getWorldTransform() == _lastA) || !(b.getWorldTransform() == _lastB)) {
            _tested = true;
            _lastA = a.getWorldTransform();
            _lastB = b.getWorldTransform();
            _met = ShapesMeet(a, b);
        }
        if (!_met) {
            _manifold->clearManifold();
            return;
        }
        if (_manifold->getNumContacts() > 0) return;
        const btVector3 at = b.getWorldTransform().getOrigin();
        btManifoldPoint point(a.getWorldTransform().invXform(at), b.getWorldTransform().invXform(at),
                              btVector3(0, 1, 0), 0);
        point.m_positionWorldOnA = at;
        point.m_positionWorldOnB = at;
        _manifold->addManifoldPoint(point);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& /*info*/, btManifoldResult* /*result*/) override {
        Test(*a->getCollisionObject(), *b->getCollisionObject());
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (_manifold) manifolds.push_back(_manifold);
    }

private:
    static btCollisionAlgorithmConstructionInfo Info(btCollisionDispatcher& dispatcher) {
        btCollisionAlgorithmConstructionInfo info;
        info.m_dispatcher1 = &dispatcher;
        return info;
    }
    btPersistentManifold* _manifold = nullptr;
    btTransform _lastA, _lastB;
    bool _tested = false;
    bool _met = false;
};

}  // namespace

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!HandlesTriggerPair(*a, *b)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!dispatcher.needsCollision(a, b)) return;
    // A pair's objects keep their shapes while it lasts (a new shape makes the proxy again), so a handled pair's
    // algorithm is always this one.
    if (!pair.m_algorithm) {
        // From the dispatcher's pool when it fits there; the dispatcher frees either kind.
        const btPoolAllocator* pool = dispatcher.getCollisionConfiguration()->getCollisionAlgorithmPool();
        void* memory = pool && static_cast<size_t>(pool->getElementSize()) >= sizeof(TriggerAlgorithm)
                           ? dispatcher.allocateCollisionAlgorithm(sizeof(TriggerAlgorithm))
                           : btAlignedAlloc(sizeof(TriggerAlgorithm), 16);
        pair.m_algorithm = new (memory) TriggerAlgorithm(dispatcher);
    }
    static_cast<TriggerAlgorithm*>(pair.m_algorithm)->Test(*a, *b);
}

}  // namespace engine::detail
