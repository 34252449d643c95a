// The character controller's eyes: capsule sweeps and overlaps on Bullet, filtered as the controller needs.

#include "engine/physics/detail/CapsuleMover.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/SweptBounds.h"

namespace engine::detail {

namespace {

// What a controller meets: solid colliders of layers its layer meets, but not its own body nor one that its
// collider was told to ignore.
bool Meets(const PhysicsWorldImpl& w, const Capsule& c, const btCollisionObject* o) {
    // The user pointer is tested first, as the user indices mean something here only on objects
    // that belong to this world.
    if (o->getUserPointer() != &w || o->getUserIndex3() == Hollow || o->getUserIndex2() != NotATrigger) return false;
    const auto other = static_cast<uint32_t>(o->getUserIndex());
    // Without an own body both of these tests are skipped, as there is no index to compare.
    if (c.self && other == c.self.index) return false;
    if (c.self && w.Ignores(c.self.index, other)) return false;
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    // The layer is read from the broadphase proxy, so an object without one cannot be judged and
    // is left out.
    if (!proxy || !o->hasContactResponse()) return false;
    const int layer = std::clamp(c.layer, 0, LayerCount - 1);
    // The group bits of the other object are held against the mask of the capsule's layer; a layer
    // out of range was clamped to the nearest row so that the lookup stays inside the table.
    return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & w.layerMasks[layer]) != 0;
}

// Keeps the nearest surface that blocks the motion. It holds references to the world and the
// capsule, so it must not outlive the call that made it.
struct Sweep final : btCollisionWorld::ConvexResultCallback {
    Sweep(const PhysicsWorldImpl& w, const Capsule& c, btVector3 dir, const SweptBounds& path)
        : world(w), capsule(c), direction(dir), path(path) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The bounds test uses the nearest hit so far, so the more the sweep has found, the more
        // candidates drop out before any shape is tested.
        return Meets(world, capsule, static_cast<const btCollisionObject*>(proxy->m_clientObject)) &&
               path.MayHitBefore(*proxy, m_closestHitFraction);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A normal given in the body's space is only rotated, without the translation, because it
        // is a direction.
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the capsule moves away from, or along, does not stop it.
        if (normal.dot(direction) > -1e-4f) return m_closestHitFraction;
        // Moving down, a floor with normal (0, 1, 0) gives a dot of -1 and gets here, while an
        // upright wall gives 0 and was turned away with the fraction unchanged, so surfaces behind
        // it can still be found.
        fraction = r.m_hitFraction;
        hitNormal = normal;
        point = r.m_hitPointLocal;
        body = static_cast<uint32_t>(r.m_hitCollisionObject->getUserIndex());
        hit = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    const PhysicsWorldImpl& world;
    const Capsule& capsule;
    btVector3 direction;
    SweptBounds path;
    bool hit = false;
    float fraction = 1.0f;
    btVector3 hitNormal{0, 1, 0};
    btVector3 point{0, 0, 0};
    uint32_t body = 0;
};

struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const PhysicsWorldImpl& w, const Capsule& c, const btCollisionObject* p)
        : world(w), capsule(c), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Meets(world, capsule, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports penetration as a negative distance. With deepest starting at 0, distances
        // of 0.01, -0.02 and -0.05 are dropped, kept, and kept in place of the second.
        const float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal points from B to A: out of the other shape when the probe is A.
        push = a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }

    const PhysicsWorldImpl& world;
    const Capsule& capsule;
    const btCollisionObject* probe;
    float deepest = 0.0f;
    btVector3 push{0, 0, 0};
};

btCapsuleShape MakeShape(const Capsule& c) {
    // The floor of 1 mm keeps the shape from degenerating. A height of 2 with radius 0.5 leaves a
    // cylinder of 1; a height below two radii leaves 0, which is a sphere.
    const float radius = std::max(c.radius, 1e-3f);
    return btCapsuleShape(radius, std::max(c.height - 2.0f * radius, 0.0f));
}

struct Deepest {
    float depth;
    Vec3 push;
};

Deepest Probe(const PhysicsWorld& world, const Capsule& c, Vec3 centre) {
    const PhysicsWorldImpl& w = world.Impl();
    btCapsuleShape shape = MakeShape(c);
    // The probe is never added to the world; its address is what tells the callback which side of
    // a contact is the capsule.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    Overlaps callback(w, c, &probe);
    // Must stay a named local, alive until the query returns. It is given the same row of masks
    // that Meets checks.
    const LayeredBroadphase::Scope held(w.broadphase,
                                        w.layerMasks[static_cast<size_t>(std::clamp(c.layer, 0, LayerCount - 1))]);
    w.world->contactTest(&probe, callback);
    return {callback.deepest, ToVec(callback.push)};
}

}  // namespace

std::optional<SweepHit> SweepCapsule(const PhysicsWorld& world, const Capsule& capsule, Vec3 from, Vec3 direction,
                                     float distance) {
    // Written as a negation so that NaN is turned away along with zero and negative distances.
    if (!(distance > 0.0f)) return std::nullopt;
    const PhysicsWorldImpl& w = world.Impl();
    btCapsuleShape shape = MakeShape(capsule);
    const btTransform start(btQuaternion::getIdentity(), ToBt(from));
    const btTransform end(btQuaternion::getIdentity(), ToBt(from + direction * distance));
    Sweep callback(w, capsule, ToBt(direction),
                   SweptBounds{start.getOrigin(), end.getOrigin(), SweptBounds::ReachOf(shape, start.getRotation())});
    const LayeredBroadphase::Scope held(
        w.broadphase, w.layerMasks[static_cast<size_t>(std::clamp(capsule.layer, 0, LayerCount - 1))]);
    w.world->convexSweepTest(&shape, start, end, callback, 0.0f);
    // Without a hit the body index is still 0, so only this flag tells whether the other results
    // mean anything.
    if (!callback.hit) return std::nullopt;
    SweepHit hit;
    // The fraction is a share of the whole path: 0.25 of a 2 m sweep is 0.5 m. This holds in
    // metres only while direction has unit length.
    hit.distance = callback.fraction * distance;
    hit.normal = math::Normalized(ToVec(callback.hitNormal));
    hit.point = ToVec(callback.point);
    hit.body = w.BodyHandle(callback.body);
    return hit;
}

Vec3 Unstick(const PhysicsWorld& world, const Capsule& capsule, Vec3 centre, float tolerance) {
    constexpr int Rounds = 4;
    const Vec3 start = centre;
    // Each round handles just the deepest contact and then probes anew, since moving out of one
    // shape can change the overlap with another. The number of rounds bounds the cost in tight
    // corners.
    for (int i = 0; i < Rounds; ++i) {
        const Deepest d = Probe(world, capsule, centre);
        if (d.depth <= tolerance) break;
        // The extra millimetre takes the capsule just clear of the surface: a depth of 0.05 moves
        // it 0.051 along the push.
        centre += d.push * (d.depth + 1e-3f);
    }
    // The caller gets the sum of the moves, not the new centre, and has to apply it itself.
    return centre - start;
}

float DeepestOverlap(const PhysicsWorld& world, const Capsule& capsule, Vec3 centre) {
    return Probe(world, capsule, centre).depth;
}

}  // namespace engine::detail
