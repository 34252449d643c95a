#pragma once
// Where a ray or a swept shape first meets a proxy's bounds, so that casts pass over what they cannot hit nearer.

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine::detail {

// A cast from one point to another, of a shape reaching `reach` from its centre along each axis (none for a ray).
// Bullet's broadphase hands a cast every proxy whose tree leaf the cast passes, and its leaves reach past the
// bounds; each then takes a full shape test (a time of impact for a swept shape, a walk of every triangle near the
// path for a mesh). A proxy's bounds hold its shape, so a cast that enters them only after its nearest hit so far,
// or never, cannot hit it nearer.
struct SweptBounds {
    btVector3 from, to, reach{0, 0, 0};

    // The fraction of the way at which the cast enters the proxy's bounds, 0 if it starts in them; above 1 when it
    // never does.
    btScalar Entry(const btBroadphaseProxy& proxy) const {
        btVector3 low, high;
        Bounds(proxy, low, high);
        low -= reach;
        high += reach;
        constexpr btScalar Never = 2;
        const btVector3 d = to - from;
        btScalar enter = 0, leave = 1;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < btScalar(1e-12)) {
                if (from[i] < low[i] || from[i] > high[i]) return Never;
                continue;
            }
            btScalar t0 = (low[i] - from[i]) / d[i], t1 = (high[i] - from[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return Never;
        }
        return enter;
    }

    // The proxy's bounds, which hold the shape where it was last placed. A body the solver moves (and the last move
    // of one that fell asleep) comes after the step has set its bounds, so those are worked out again, as Bullet
    // works them out.
    static void Bounds(const btBroadphaseProxy& proxy, btVector3& low, btVector3& high) {
        const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (object.isStaticOrKinematicObject()) {
            low = proxy.m_aabbMin;
            high = proxy.m_aabbMax;
            return;
        }
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        low -= threshold;
        high += threshold;
    }

    // Whether the cast may still hit the proxy at a fraction below `nearest`.
    bool MayHitBefore(const btBroadphaseProxy& proxy, btScalar nearest) const { return Entry(proxy) < nearest; }

    // The reach of a convex shape held at this turn.
    static btVector3 ReachOf(const btConvexShape& shape, const btQuaternion& turn) {
        btVector3 low, high;
        shape.getAabb(btTransform(turn), low, high);
        return (high - low) * btScalar(0.5);
    }
};

}  // namespace engine::detail
