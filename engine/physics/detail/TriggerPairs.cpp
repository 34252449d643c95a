// Trigger pairs by overlap alone; see TriggerPairs.h.

#include "engine/physics/detail/TriggerPairs.h"

#include <algorithm>
#include <new>
#include <typeinfo>

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btPoolAllocator.h>

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine::detail {

namespace {

bool IsTrigger(const btCollisionObject& o) { return o.getUserIndex2() != NotATrigger; }

// Far enough from where the rounded shapes touch that Bullet's distance search, whose answer is good to well within
// this, would answer the same.
constexpr btScalar kSureBy = 0.01f;

// Whether a distance between cores that lies between low and high is within reach; undecided (-1) near reach.
int Within(btScalar low, btScalar high, btScalar reach) {
    if (high <= reach - kSureBy) return 1;
    if (low > reach + kSureBy) return 0;
    return -1;
}

// A sphere's core is its centre; a capsule's, the segment between its caps' centres.
bool CoreSegment(const btConvexShape& shape, const btTransform& t, btVector3& from, btVector3& to) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        from = to = t.getOrigin();
        return true;
    }
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    btVector3 tip(0, 0, 0);
    tip[capsule.getUpAxis()] = capsule.getHalfHeight();
    from = t * tip;
    to = t * -tip;
    return true;
}

// The least distance between two segments (either may be a point): the nearest points' parameters, each clamped
// to its segment in turn.
btScalar SegmentDistance(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    constexpr btScalar tiny = 1e-12f;
    btScalar s = 0, t = 0;
    if (a > tiny && e <= tiny) {
        s = btClamped(-d1.dot(r) / a, btScalar(0), btScalar(1));
    } else if (a <= tiny && e > tiny) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else if (a > tiny) {
        const btScalar b = d1.dot(d2), c = d1.dot(r);
        const btScalar across = a * e - b * b;
        // Parallel segments: any point of the first does, its partner found from it.
        s = across > tiny ? btClamped((b * f - c * e) / across, btScalar(0), btScalar(1)) : btScalar(0);
        t = (b * s + f) / e;
        if (t < 0) {
            t = 0;
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else if (t > 1) {
            t = 1;
            s = btClamped((b - c) / a, btScalar(0), btScalar(1));
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length();
}

btScalar PointToBox(const btVector3& p, const btVector3& half) {
    const btVector3 outside(btMax(btFabs(p.x()) - half.x(), btScalar(0)), btMax(btFabs(p.y()) - half.y(), btScalar(0)),
                            btMax(btFabs(p.z()) - half.z(), btScalar(0)));
    return outside.length();
}

// The common pairs worked out directly where the answer is plain: spheres and capsules against each other, and
// against a box (a limb in a zone). -1 leaves the pair to the distance search.
int QuickMeet(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    const btScalar reach = a.getMargin() + b.getMargin();
    btVector3 a0, a1, b0, b1;
    const bool segmentA = CoreSegment(a, ta, a0, a1);
    const bool segmentB = CoreSegment(b, tb, b0, b1);
    if (segmentA && segmentB) {
        const btScalar d = SegmentDistance(a0, a1, b0, b1);
        return Within(d, d, reach);
    }
    const bool boxA = a.getShapeType() == BOX_SHAPE_PROXYTYPE;
    const bool boxB = b.getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (!(boxA && segmentB) && !(boxB && segmentA)) return -1;
    const btConvexShape& box = boxA ? a : b;
    const btTransform& tbox = boxA ? ta : tb;
    const btVector3 from = tbox.invXform(boxA ? b0 : a0);
    const btVector3 to = tbox.invXform(boxA ? b1 : a1);
    const btVector3& half = static_cast<const btBoxShape&>(box).getImplicitShapeDimensions();
    // Nearer than the nearest of its ends and middle; no nearer than its bounds on each axis allow.
    const btScalar high =
        btMin(btMin(PointToBox(from, half), PointToBox(to, half)), PointToBox((from + to) * btScalar(0.5), half));
    btVector3 gap;
    for (int i = 0; i < 3; ++i)
        gap[i] = btMax(btMax(btMin(from[i], to[i]) - half[i], -half[i] - btMax(from[i], to[i])), btScalar(0));
    return Within(gap.length(), high, reach);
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
        met = ConvexShapesMeet(_convex, _inMesh, shape, btTransform::getIdentity());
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
        return ConvexShapesMeet(*static_cast<const btConvexShape*>(sa), ta, *static_cast<const btConvexShape*>(sb), tb);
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
    bool HasManifold() const { return _manifold != nullptr; }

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

// The manifold of Bullet's algorithm for two convex shapes; null for a pair with another algorithm or none yet.
const btPersistentManifold* ConvexManifold(const btBroadphasePair& pair) {
    btCollisionAlgorithm* algorithm = pair.m_algorithm;
    if (!algorithm || typeid(*algorithm) != typeid(btConvexConvexAlgorithm)) return nullptr;
    return static_cast<btConvexConvexAlgorithm*>(algorithm)->getManifold();
}

}  // namespace

bool ConvexMeetBySearch(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.length2() < SIMD_EPSILON) guess.setValue(1, 0, 0);
    // Without a distance the cores overlap, or the search failed on a degenerate pair, which is taken as meeting.
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, result)) return true;
    return result.distance <= a.getMargin() + b.getMargin();
}

bool ConvexShapesMeet(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    const int quick = QuickMeet(a, ta, b, tb);
    if (quick >= 0) return quick == 1;
    return ConvexMeetBySearch(a, ta, b, tb);
}

bool NothingToFind(const btBroadphasePair& pair) {
    const btBroadphaseProxy& p = *pair.m_pProxy0;
    const btBroadphaseProxy& q = *pair.m_pProxy1;
    btVector3 gaps = q.m_aabbMin - p.m_aabbMax;
    gaps.setMax(p.m_aabbMin - q.m_aabbMax);
    const btScalar gap = std::max({gaps.x(), gaps.y(), gaps.z()});
    // Most pairs of a heap have bounds that meet; those are left to Bullet before anything more is read.
    if (gap <= 0) return false;
    const btPersistentManifold* manifold = ConvexManifold(pair);
    if (!manifold || manifold->getNumContacts() > 0 || gap <= manifold->getContactBreakingThreshold()) return false;
    // A sleeping body's bounds are left as they were when it fell asleep, which its last move may have passed.
    const auto boundsHold = [](const btBroadphaseProxy& proxy) {
        const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        return o->isActive() || o->isStaticOrKinematicObject();
    };
    return boundsHold(p) && boundsHold(q);
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!HandlesTriggerPair(*a, *b)) {
        if (NothingToFind(pair)) return;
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

bool KeepsToItsManifold(const btBroadphasePair& pair) {
    if (ConvexManifold(pair)) return true;
    btCollisionAlgorithm* algorithm = pair.m_algorithm;
    return algorithm && typeid(*algorithm) == typeid(TriggerAlgorithm) &&
           static_cast<const TriggerAlgorithm*>(algorithm)->HasManifold();
}

}  // namespace engine::detail
