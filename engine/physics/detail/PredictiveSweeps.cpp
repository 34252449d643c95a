// A fast body's predictive contact, as Bullet makes it, from the candidates its pairs give.

#include "engine/physics/detail/PredictiveSweeps.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace engine::detail {

namespace {

// What a fast body's sweep may stop at: not itself, only what its layers and the pair filter let it meet and what
// answers a contact, and only when moving into it.
class NotMe final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    NotMe(btCollisionObject* me, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs,
          btDispatcher& dispatcher, btScalar allowedPenetration)
        : ClosestConvexResultCallback(from, to),
          _me(me),
          _pairs(pairs),
          _dispatcher(dispatcher),
          _allowedPenetration(allowedPenetration) {
        // Taking the filter from the body's proxy means the base class's needsCollision judges by
        // the body's own layers, not the callback's defaults. The body must already be in the
        // world, as its broadphase handle is read unchecked.
        m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
    }

    // Returning 1 without calling the base leaves the closest hit as it was, so a refused object
    // cannot hide one farther along the path. With an allowed penetration of 0.04, a move of 1
    // straight into a floor gives a dot product of -1 and counts; a slide that sinks only 0.03
    // gives -0.03 and is dropped.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitCollisionObject == _me || !result.m_hitCollisionObject->hasContactResponse()) return 1.0f;
        // Moving away from the hit, or only grazing into it.
        if (result.m_hitNormalLocal.dot(m_convexToWorld - m_convexFromWorld) >= -_allowedPenetration) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == _me || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        // The pair cache is asked only when a filter callback is set, since the base has already
        // compared groups and masks.
        if (_pairs.getOverlapFilterCallback() && !_pairs.needsBroadphaseCollision(proxy, _me->getBroadphaseHandle()))
            return false;
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return _dispatcher.needsCollision(_me, other) && _dispatcher.needsResponse(_me, other);
    }

private:
    btCollisionObject* _me;
    btOverlappingPairCache& _pairs;
    btDispatcher& _dispatcher;
    btScalar _allowedPenetration;
};

// The box must lie within the bounds on all three axes; touching a face still counts as inside.
bool Inside(const btVector3& low, const btVector3& high, const btBroadphaseProxy& bounds) {
    for (int i = 0; i < 3; ++i)
        if (low[i] < bounds.m_aabbMin[i] || high[i] > bounds.m_aabbMax[i]) return false;
    return true;
}

// Boxes that only share a face overlap: 0 to 1 meets 1 to 2.
bool Overlaps(const btVector3& low, const btVector3& high, const btBroadphaseProxy& bounds) {
    for (int i = 0; i < 3; ++i)
        if (high[i] < bounds.m_aabbMin[i] || low[i] > bounds.m_aabbMax[i]) return false;
    return true;
}

}  // namespace

// A threshold of zero turns sweeping off for a body. Both sides are squared: with a threshold of
// 0.25, a body at 40 units a second and a step of 0.02 moves 0.8, and 0.64 passes. The predicted
// transform is written once the first test passes, even if the answer is then false, so use it
// only on true.
bool PredictiveSweeps::Sweeps(btRigidBody& body, btScalar step, btTransform& to) {
    if (!body.isActive() || body.isStaticOrKinematicObject() || body.getCcdSquareMotionThreshold() == 0 ||
        !body.getCollisionShape()->isConvex())
        return false;
    body.predictIntegratedTransform(step, to);
    return body.getCcdSquareMotionThreshold() < (to.getOrigin() - body.getWorldTransform().getOrigin()).length2();
}

void PredictiveSweeps::GatherCandidates(btCollisionWorld& world, const std::vector<Sweep>& sweeps) {
    // Maps an object's world array index to its sweep, or -1. A body may appear in just one sweep:
    // a second entry would take over the slot and leave the first with no candidates.
    _sweepOf.assign(static_cast<size_t>(world.getNumCollisionObjects()), -1);
    for (size_t i = 0; i < sweeps.size(); ++i)
        _sweepOf[static_cast<size_t>(sweeps[i].body->getWorldArrayIndex())] = static_cast<int>(i);
    const auto sweepOf = [&](const btBroadphaseProxy* proxy) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return _sweepOf[static_cast<size_t>(object->getWorldArrayIndex())];
    };
    // Counted, then placed: each sweep's candidates keep the pair cache's order.
    const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    // Counts go one place up so that the running sum turns them into starts. Counts of 2, 0 and 3
    // become 0, 2, 2, 5: sweep 1 is empty and sweep 2 owns places 2 to 4.
    _first.assign(sweeps.size() + 1, 0);
    for (int p = 0; p < pairs.size(); ++p) {
        if (const int a = sweepOf(pairs[p].m_pProxy0); a >= 0) ++_first[static_cast<size_t>(a) + 1];
        if (const int b = sweepOf(pairs[p].m_pProxy1); b >= 0) ++_first[static_cast<size_t>(b) + 1];
    }
    for (size_t i = 1; i < _first.size(); ++i) _first[i] += _first[i - 1];
    _candidates.resize(static_cast<size_t>(_first.back()));
    // The write cursors are a copy, because Run still needs the starts in _first.
    _fill.assign(_first.begin(), _first.end() - 1);
    for (int p = 0; p < pairs.size(); ++p) {
        btBroadphaseProxy* a = pairs[p].m_pProxy0;
        btBroadphaseProxy* b = pairs[p].m_pProxy1;
        // When both bodies of a pair are fast, each gets the other as a candidate.
        if (const int s = sweepOf(a); s >= 0) _candidates[static_cast<size_t>(_fill[static_cast<size_t>(s)]++)] = b;
        if (const int s = sweepOf(b); s >= 0) _candidates[static_cast<size_t>(_fill[static_cast<size_t>(s)]++)] = a;
    }
}

// Appends at most one new manifold per sweep to made and releases none of them. The bodies
// themselves are not moved.
void PredictiveSweeps::Run(btCollisionWorld& world, LayeredBroadphase& broadphase, const std::vector<Sweep>& sweeps,
                           btAlignedObjectArray<btPersistentManifold*>& made) {
    if (sweeps.empty()) return;
    GatherCandidates(world, sweeps);
    btDispatcher& dispatcher = *world.getDispatcher();
    btOverlappingPairCache& pairs = *world.getPairCache();
    const btScalar allowed = world.getDispatchInfo().m_allowedCcdPenetration;
    for (size_t i = 0; i < sweeps.size(); ++i) {
        btRigidBody* body = sweeps[i].body;
        const btTransform& from = body->getWorldTransform();
        // The sphere moves without turning.
        const btTransform to(from.getBasis(), sweeps[i].to.getOrigin());
        const btSphereShape sphere(body->getCcdSweptSphereRadius());
        // A Bullet sphere's margin is its whole radius, so this widens the centre's path to the
        // sphere's: from 0 to 2 with radius 0.5 becomes -0.5 to 2.5.
        const btVector3 reach(sphere.getMargin(), sphere.getMargin(), sphere.getMargin());
        btVector3 low = from.getOrigin(), high = from.getOrigin();
        low.setMin(to.getOrigin());
        high.setMax(to.getOrigin());
        NotMe found(body, from.getOrigin(), to.getOrigin(), pairs, dispatcher, allowed);
        low -= reach;
        high += reach;
        // The pair cache knows only what overlaps the body's broadphase bounds. A path that leaves
        // them could meet something with no pair, so it needs the full world sweep below.
        if (Inside(low, high, *body->getBroadphaseHandle())) {
            // Nothing can be nearer than a hit at fraction 0, so the search ends there.
            for (int c = _first[i]; c < _first[i + 1] && found.m_closestHitFraction > 0.0f; ++c) {
                btBroadphaseProxy* proxy = _candidates[static_cast<size_t>(c)];
                // A pair's bounds span the whole body; the sphere's path touches only what lies near the centre's.
                if (!Overlaps(low, high, *proxy) || !found.needsCollision(proxy)) continue;
                auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
                // The callback keeps the nearest hit across these calls. The final zero equals
                // convexSweepTest's default penetration, so both branches measure hits alike.
                btCollisionWorld::objectQuerySingle(&sphere, from, to, other, other->getCollisionShape(),
                                                    other->getWorldTransform(), found, 0.0f);
            }
        } else {
            const LayeredBroadphase::Scope held(
                broadphase, static_cast<uint32_t>(body->getBroadphaseHandle()->m_collisionFilterMask));
            world.convexSweepTest(&sphere, from, to, found);
        }
        if (!found.hasHit() || found.m_closestHitFraction >= 1.0f) continue;

        // Where the sphere stops, as a contact of the body's centre against what it hit.
        const btVector3 travel = (sweeps[i].to.getOrigin() - from.getOrigin()) * found.m_closestHitFraction;
        // The gap left along the normal: a travel of (0, -1.5, 0) onto a floor facing up gives
        // 1.5. Being positive, it lets the solver allow the approach up to the surface and resist
        // only what goes beyond.
        const btScalar distance = travel.dot(-found.m_hitNormalWorld);
        btPersistentManifold* manifold = dispatcher.getNewManifold(body, found.m_hitCollisionObject);
        made.push_back(manifold);
        const btVector3 pointB = from.getOrigin() + travel;
        const btVector3 localB = found.m_hitCollisionObject->getWorldTransform().inverse() * pointB;
        // The true marks the point as predictive, which spares it Bullet's check that a contact
        // lies within the breaking distance; this gap may well be larger.
        const int index = manifold->addManifoldPoint(
            btManifoldPoint(btVector3(0, 0, 0), localB, found.m_hitNormalWorld, distance), true);
        btManifoldPoint& point = manifold->getContactPoint(index);
        // The bodies have not touched yet, so any bounce here would turn the body back before it
        // arrives.
        point.m_combinedRestitution = 0;
        point.m_combinedFriction = gCalculateCombinedFrictionCallback(body, found.m_hitCollisionObject);
        // Adding the point does not fill in the world positions, which the solver reads for its
        // lever arms. With A at the body's centre its arm is zero, so this contact slows the body
        // without spinning it.
        point.m_positionWorldOnA = from.getOrigin();
        point.m_positionWorldOnB = pointB;
    }
}

}  // namespace engine::detail
