// Rays, sphere casts, overlaps, bounds and closest points.

#include <algorithm>
#include <optional>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/SweptBounds.h"

namespace engine {

using detail::ToBt;
using detail::ToVec;
using Impl = detail::PhysicsWorldImpl;

namespace {

// Bullet needs an end to every cast; this is far beyond any level.
constexpr float LongestCast = 10000.0f;
// A hit this near the start means the cast began inside that collider, which casts skip.
constexpr float StartInside = 1e-5f;
// Overlap queries count shapes this close as touching.
constexpr float TouchDistance = 1e-3f;

// The filter, and with skip the colliders of that body passed through.
bool Considered(const Impl& world, const btBroadphaseProxy* proxy, QueryFilter filter, BodyId skip) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (skip && static_cast<uint32_t>(object->getUserIndex()) == skip.index) return false;
    return world.PassesFilter(object, filter);
}

// For a compound Bullet sets the shape part to -1 and puts the child's index in m_triangleIndex. A
// triangle mesh uses the same field for a triangle, with a real part number, and that must not be
// taken for a child.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

// Bullet's ray against a convex shape lands anywhere within the shape's margin, so a wheel's ray on a large floor
// box reads centimetres of noise each step. A box, the common floor, is answered exactly; from inside it, or where
// the exact test misses within the margin at an edge, Bullet's answer stands. Small boxes (a knife, a pistol) keep
// Bullet's answer, whose margin is what lets the player's aim find them.
constexpr btScalar ExactBoxMinHalfExtent = 0.1f;

// The thinnest side decides: a slab 0.3 thick has a half extent of 0.15 and qualifies, while a
// panel 0.15 thick has 0.075 and does not, however wide it is.
bool IsExactBox(const btCollisionShape* shape) {
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    return half.x() >= ExactBoxMinHalfExtent && half.y() >= ExactBoxMinHalfExtent && half.z() >= ExactBoxMinHalfExtent;
}

// Clips the segment against the box's three pairs of faces, in the box's own space. With half
// extents of 0.5 at the origin, a ray from (0, 2, 0) to (0, -2, 0) enters at 0.375 and leaves at
// 0.625, so it hits y = 0.5 with an upward normal. When it returns false, fraction and normal are
// left untouched, which addSingleResult relies on.
bool ExactBoxHit(const btCollisionObject* object, int child, const btVector3& from, const btVector3& to,
                 btScalar& fraction, btVector3& normal) {
    const btCollisionShape* shape = object->getCollisionShape();
    btTransform pose = object->getWorldTransform();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // A compound without a usable child index names no single box, so there is nothing to
        // answer exactly.
        if (child < 0 || child >= compound->getNumChildShapes()) return false;
        pose = pose * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
    }
    if (!IsExactBox(shape)) return false;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btTransform toLocal = pose.inverse();
    const btVector3 a = toLocal(from), d = toLocal(to) - a;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing by d[i] would blow up, so the ray either lies
        // between them all along or misses the box.
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        // The span left to the ray is empty. As it began as 0 to 1, this also turns away boxes
        // behind the start or beyond the end.
        if (enter > leave) return false;
    }
    // No face was entered after the start, so the ray began inside the box or on its surface.
    if (axis < 0) return false;
    btVector3 local(0, 0, 0);
    // The entered face looks back against the ray, so its normal has the opposite sign to the
    // direction on that axis.
    local[axis] = d[axis] > 0 ? -1 : 1;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

// Serves two kinds of cast: with all null it keeps the nearest hit in best, otherwise it appends
// each accepted hit to all. Hits arrive from needsCollision for large boxes and from
// addSingleResult for the rest, and both go through Report. Neither fills in the hit's point; the
// caller does so from the distance.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const Impl& w, QueryFilter f, float length, std::vector<RayHit>* all, BodyId skip = {})
        : world(w), filter(f), length(length), all(all), skip(skip) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Considered(world, proxy, filter, skip)) return false;
        if (!ray) return true;
        // When only the nearest hit is wanted, each hit shortens the reach within which later
        // objects are worth testing. When all are wanted the whole length stays open.
        if (!detail::SweptBounds{ray->first, ray->second}.MayHitBefore(*proxy, all ? 1 : m_closestHitFraction))
            return false;
        // Large boxes, alone or as every part of a compound, are answered here exactly: Bullet's cast misses a
        // large floor box now and then and lands anywhere within its margin.
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        const auto* compound = shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
        const int parts = compound ? compound->getNumChildShapes() : 1;
        // One part that is not a large box sends the whole object to Bullet. Answering some parts
        // here as well would list those parts twice in RaycastAll.
        for (int i = 0; i < parts; ++i)
            if (!IsExactBox(compound ? compound->getChildShape(i) : shape)) return true;
        // Bullet declares this filter const, yet a hit has to be recorded. Raycast and RaycastAll
        // both make the callback as a non-const local, so the cast is allowed.
        auto& self = const_cast<RayCallback&>(*this);
        for (int i = 0; i < parts; ++i) {
            btScalar fraction = 1;
            btVector3 normal;
            if (ExactBoxHit(object, compound ? i : -1, ray->first, ray->second, fraction, normal))
                self.Report(object, compound ? i : -1, fraction, normal);
        }
        // The object has been answered in full, so Bullet must not test it again.
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const int child = ChildOf(r.m_localShapeInfo);
        // Still needed for large boxes inside a mixed compound. On success it overwrites Bullet's
        // fraction and normal; on failure both stand.
        if (ray) ExactBoxHit(r.m_collisionObject, child, ray->first, ray->second, r.m_hitFraction, normal);
        return Report(r.m_collisionObject, child, r.m_hitFraction, normal);
    }

    btScalar Report(const btCollisionObject* object, int child, btScalar fraction, const btVector3& normal) {
        // The comparison with the nearest hit is repeated here because an exact fraction can
        // differ from the one Bullet compared, and could lie behind a hit already kept. At equal
        // fractions the first hit stays.
        if (fraction * length <= StartInside || (!all && fraction >= m_closestHitFraction)) return m_closestHitFraction;
        RayHit hit = world.MakeHit(object, child, Vec3{0.0f}, ToVec(normal), fraction * length);
        if (all) {
            all->push_back(hit);
            // Returns the unchanged fraction, so that a hit does not cut the ray short and hide
            // those behind it.
            return m_closestHitFraction;
        }
        best = hit;
        // Bullet's hasHit looks at this pointer, and Raycast asks it. RaycastAll leaves it null
        // and goes by its list instead.
        m_collisionObject = object;
        m_closestHitFraction = fraction;
        return fraction;
    }

    const Impl& world;
    QueryFilter filter;
    float length;
    // Belongs to the caller and must outlive the cast; null asks for the nearest hit only.
    std::vector<RayHit>* all;
    BodyId skip;
    RayHit best;
    // The ray's ends, for the exact answer on boxes.
    std::optional<std::pair<btVector3, btVector3>> ray;
};

// Keeps the nearest hit of a moving shape. Unlike the ray it takes Bullet's hit point, because the
// surface touched lies off the line that the centre follows.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Impl& w, QueryFilter f, float length, const detail::SweptBounds& path, BodyId skip = {})
        : world(w), filter(f), length(length), path(path), skip(skip) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Considered(world, proxy, filter, skip) && path.MayHitBefore(*proxy, m_closestHitFraction);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Returning the old fraction leaves the sweep at its full reach, so a collider overlapping
        // the start does not hide what lies further on.
        if (r.m_hitFraction * length <= StartInside) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best = world.MakeHit(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo), ToVec(r.m_hitPointLocal),
                             ToVec(normal), r.m_hitFraction * length);
        hit = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    const Impl& world;
    QueryFilter filter;
    float length;
    detail::SweptBounds path;
    BodyId skip;
    bool hit = false;
    RayHit best;
};

// Gathers each touched collider once, though Bullet reports a point at a time. A collider is
// marked in the world's listedBy with this query's stamp, which spares clearing the list per
// query. The marks are shared by the whole world: a second query begun midway would overwrite
// them, and the first could then list a collider twice.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const Impl& w, QueryFilter f, const btCollisionObject* probe) : world(w), filter(f), probe(probe) {
        w.listedBy.resize(std::max<size_t>(w.listedBy.size(), w.colliders.Capacity()));
        stamp = ++w.listStamp;
        // The counter has wrapped round. Zero is what new entries hold, and old marks could match
        // stamps about to be reused, so all are cleared and counting resumes at 1.
        if (stamp == 0) {
            std::fill(w.listedBy.begin(), w.listedBy.end(), 0u);
            stamp = ++w.listStamp;
        }
    }

    // A probe that is a ball: a single convex shape whose bounds lie wholly inside it touches it, and is listed
    // without Bullet's contact search, in the same place of the list (a crowd's fear or sight radius holds dozens).
    void Ball(const btVector3& centre, btScalar radius) {
        ballCentre = centre;
        ballRadius = radius;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!world.PassesFilter(object, filter)) return false;
        // A radius of zero means the probe was not declared a ball, so a box probe takes the full
        // test. Compounds are not convex to Bullet and go on to it too, since each child is a
        // collider of its own.
        if (ballRadius > 0 && WhollyInBall(*proxy) && object->getCollisionShape()->isConvex()) {
            Add(object, -1);
            return false;
        }
        return true;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (cp.getDistance() > TouchDistance) return 0;
        // The probe may come as either side of the pair, so the other object and its child index
        // are picked together.
        const bool probeIsA = a->getCollisionObject() == probe;
        Add(probeIsA ? b->getCollisionObject() : a->getCollisionObject(), probeIsA ? indexB : indexA);
        return 0;
    }

    // Const because needsCollision calls it; what it writes is the mutable list and the world's
    // marks. Objects that ColliderOf cannot match to a collider are dropped.
    void Add(const btCollisionObject* other, int child) const {
        const uint32_t collider = world.ColliderOf(other, child);
        if (collider == UINT32_MAX || world.listedBy[collider] == stamp) return;
        world.listedBy[collider] = stamp;
        found.push_back(world.ColliderHandle(collider));
    }

    // The proxy's bounds hold the shape, so their farthest corner inside the ball puts all of it there.
    bool WhollyInBall(const btBroadphaseProxy& proxy) const {
        // On each axis the farther of the two faces counts. Around a ball of radius 5 at the
        // origin, bounds from 1 to 2 on every axis give 12 against 25 and lie inside; from 1 to 3
        // they give 27 and do not.
        const btVector3 low = (proxy.m_aabbMin - ballCentre).absolute();
        const btVector3 high = (proxy.m_aabbMax - ballCentre).absolute();
        const btVector3 far(std::max(low.x(), high.x()), std::max(low.y(), high.y()), std::max(low.z(), high.z()));
        return far.length2() <= ballRadius * ballRadius;
    }

    const Impl& world;
    QueryFilter filter;
    const btCollisionObject* probe;
    // Filled from Bullet's const filter too, for the shapes listed without a contact search.
    mutable std::vector<ColliderId> found;
    uint32_t stamp = 0;
    btVector3 ballCentre{0, 0, 0};
    btScalar ballRadius = 0;
};

// Prepares a cast in place: the direction becomes a unit vector, so that fraction times length is
// a distance, and the distance is capped, so infinity is a fair way to ask for no limit. A zero
// direction or a distance of zero or less returns false without a log line, and the cast finds
// nothing.
bool Direction(Vec3& direction, float& maxDistance, std::string_view what) {
    if (!Impl::Finite(direction, what)) return false;
    if (std::isnan(maxDistance)) {
        Log::Error("physics: {} refused a distance that is not a number", what);
        return false;
    }
    direction = math::Normalized(direction);
    maxDistance = std::min(maxDistance, LongestCast);
    return direction != Vec3{0.0f} && maxDistance > 0.0f;
}

std::vector<ColliderId> Overlap(const Impl& w, btCollisionShape& shape, const btTransform& at, QueryFilter filter) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCallback callback(w, filter, &probe);
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        callback.Ball(at.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius());
    // Named so that it lasts until the method returns; an unnamed temporary would be gone before
    // contactTest runs.
    const detail::LayeredBroadphase::Scope held(w.broadphase, filter.layerMask);
    w.world->contactTest(&probe, callback);
    return std::move(callback.found);
}

// Where a collider is now: the trigger's own object, or its place on the body.
btTransform ColliderTransform(const Impl& w, const detail::ColliderRecord& c) {
    if (c.triggerObject) return c.triggerObject->getWorldTransform();
    return w.bodies[c.body].rigid->getWorldTransform() * c.fromCom;
}

Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Clamping keeps the result between the ends, and a segment of no length gives a. From (0, -1,
    // 0) to (0, 1, 0) with p = (3, 5, 0), t comes to 3, is cut to 1 and gives the upper end.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

Vec3 ClosestOnBall(Vec3 centre, float radius, Vec3 p) {
    const Vec3 d = p - centre;
    const float length = glm::length(d);
    // A point inside is its own nearest point. That also covers p at the centre, where the
    // division would be by zero.
    return length <= radius ? p : centre + d * (radius / length);
}

}  // namespace

std::optional<RayHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter filter,
                                            BodyId skip) const {
    if (!Impl::Finite(origin, "Raycast") || !Direction(direction, maxDistance, "Raycast")) return std::nullopt;
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    RayCallback callback(*_impl, filter, maxDistance, nullptr, skip);
    callback.ray.emplace(from, to);
    const detail::LayeredBroadphase::Scope held(_impl->broadphase, filter.layerMask);
    _impl->world->rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    // Worked out from the distance, so the point lies on the ray and agrees with the exact answer
    // for boxes.
    callback.best.point = origin + direction * callback.best.distance;
    return callback.best;
}

std::optional<RayHit> PhysicsWorld::Linecast(Vec3 from, Vec3 to, QueryFilter filter) const {
    if (!Impl::Finite(from, "Linecast") || !Impl::Finite(to, "Linecast")) return std::nullopt;
    // The unnormalised difference serves as direction, since Raycast normalises it. Two equal ends
    // give a zero direction and so no hit.
    return Raycast(from, to - from, glm::length(to - from), filter);
}

std::vector<RayHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter filter) const {
    std::vector<RayHit> hits;
    if (!Impl::Finite(origin, "RaycastAll") || !Direction(direction, maxDistance, "RaycastAll")) return hits;
    RayCallback callback(*_impl, filter, maxDistance, &hits);
    callback.ray.emplace(ToBt(origin), ToBt(origin + direction * maxDistance));
    const detail::LayeredBroadphase::Scope held(_impl->broadphase, filter.layerMask);
    _impl->world->rayTest(callback.ray->first, callback.ray->second, callback);
    for (RayHit& hit : hits) hit.point = origin + direction * hit.distance;
    // Objects are met in the order of the broadphase walk, not by distance. The stable sort leaves
    // hits at equal distances in the order they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

// The distance returned is how far the centre travels, not how far the touched point is: a ball of
// radius 0.5 cast straight at a wall 4 away reports about 3.5.
std::optional<RayHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               QueryFilter filter, BodyId skip) const {
    if (!Impl::Finite(origin, "SphereCast") || !Direction(direction, maxDistance, "SphereCast")) return std::nullopt;
    // Written as a negation so that NaN is caught along with zero and negative radii. All of
    // these, and infinity, become a plain ray.
    if (!(radius > 0.0f) || !std::isfinite(radius)) return Raycast(origin, direction, maxDistance, filter, skip);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * maxDistance));
    const detail::SweptBounds path{from.getOrigin(), to.getOrigin(),
                                   detail::SweptBounds::ReachOf(sphere, btQuaternion::getIdentity())};
    SweepCallback callback(*_impl, filter, maxDistance, path, skip);
    const detail::LayeredBroadphase::Scope held(_impl->broadphase, filter.layerMask);
    _impl->world->convexSweepTest(&sphere, from, to, callback);
    if (!callback.hit) return std::nullopt;
    return callback.best;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, QueryFilter filter) const {
    if (!Impl::Finite(centre, "OverlapSphere") || !std::isfinite(radius) || radius < 0.0f) return {};
    // A radius of zero is a valid question, asked with a tiny ball; negative and non-finite radii
    // have already returned an empty list.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlap(*_impl, sphere, btTransform(btQuaternion::getIdentity(), ToBt(centre)), filter);
}

// Answers whether OverlapSphere would find something, but ends the walk at the first collider
// found instead of listing them all.
bool PhysicsWorld::CheckSphere(Vec3 centre, float radius, QueryFilter filter) const {
    if (!Impl::Finite(centre, "CheckSphere") || !std::isfinite(radius) || radius < 0.0f) return false;
    const auto& w = *_impl;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback callback(w, filter, &probe);
    btVector3 low, high;
    sphere.getAabb(probe.getWorldTransform(), low, high);
    const detail::LayeredBroadphase::Scope held(w.broadphase, filter.layerMask);
    return w.broadphase.AnyInBox(low, high, [&](btBroadphaseProxy& proxy) {
        // The layer is on the proxy the walk already holds: most of a crowd is turned away without a look at its
        // bodies.
        if (!(static_cast<uint32_t>(proxy.m_collisionFilterGroup) & filter.layerMask)) return false;
        // contactPairTest does not ask the callback's filter, so it is asked by hand. Ball was not
        // called on this callback, so the filter lists nothing itself and found is filled by the
        // contact test.
        if (!callback.needsCollision(&proxy)) return false;
        w.world->contactPairTest(&probe, static_cast<btCollisionObject*>(proxy.m_clientObject), callback);
        return !callback.found.empty();
    });
}

std::vector<ColliderId> PhysicsWorld::OverlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation,
                                                 QueryFilter filter) const {
    if (!Impl::Finite({centre, rotation}, "OverlapBox") || !Impl::Finite(halfExtents, "OverlapBox")) return {};
    // The sign of a half extent is ignored, and a flat box gets a sliver of thickness so that it
    // still has a volume to test.
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3{1e-4f})));
    // For a box Bullet keeps the outer size when the margin changes, so the probe stays as large
    // as asked.
    box.setMargin(0.0f);
    // A quaternion off unit length would distort the box, so it is normalised first.
    return Overlap(*_impl, box, btTransform(ToBt(glm::normalize(rotation)), ToBt(centre)), filter);
}

Bounds PhysicsWorld::ColliderBounds(ColliderId id) const {
    const auto& c = _impl->Collider(id);
    if (!c.shape) return {};
    btVector3 low, high;
    c.shape->getAabb(ColliderTransform(*_impl, c), low, high);
    // Bullet puts a hull's margin outside its points, while a box's half extents and the radius of
    // a ball or capsule already include theirs, so only a hull has it taken off.
    if (c.shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
        const btVector3 margin(c.shape->getMargin(), c.shape->getMargin(), c.shape->getMargin());
        low += margin;
        high -= margin;
    }
    return {ToVec(low), ToVec(high)};
}

// Moves the point into the collider's own space, solves it there by shape, and moves the answer
// back. The transform only turns and shifts, so the nearest point stays the nearest. A point
// inside is returned as its own answer, give or take rounding from the two moves.
Vec3 PhysicsWorld::ClosestPoint(ColliderId id, Vec3 point) const {
    const auto& c = _impl->Collider(id);
    if (!c.shape || !Impl::Finite(point, "ClosestPoint")) return point;
    const btTransform t = ColliderTransform(*_impl, c);
    const Vec3 local = ToVec(t.invXform(ToBt(point)));
    Vec3 nearest = local;
    switch (c.shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const Vec3 h = ToVec(static_cast<const btBoxShape&>(*c.shape).getHalfExtentsWithMargin());
            nearest = glm::clamp(local, -h, h);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            nearest = ClosestOnBall(Vec3{0.0f}, static_cast<const btSphereShape&>(*c.shape).getRadius(), local);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(*c.shape);
            Vec3 tip{0.0f};
            // A capsule is a ball swept along a segment, and Bullet's half height reaches only to
            // the centres of the end caps. So the nearest point on the segment serves as the
            // centre of a ball.
            tip[capsule.getUpAxis()] = capsule.getHalfHeight();
            nearest = ClosestOnBall(ClosestOnSegment(-tip, tip, local), capsule.getRadius(), local);
            break;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            btSphereShape dot(0.0f);
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver depth;
            const auto* hull = static_cast<const btConvexShape*>(c.shape.get());
            btGjkPairDetector gjk(hull, &dot, &simplex, &depth);
            btGjkPairDetector::ClosestPointInput input;
            // The hull stays at the origin, so what Bullet calls world space in the result is the
            // hull's own space.
            input.m_transformA.setIdentity();
            input.m_transformB.setIdentity();
            input.m_transformB.setOrigin(ToBt(local));
            btPointCollector result;
            gjk.getClosestPoints(input, result, nullptr);
            if (result.m_hasResult && result.m_distance > 0.0f) {
                // Bullet gives the point on the dot and a normal from the dot towards the hull, so
                // walking the distance along it reaches the hull. A dot at x = 5 before a face at
                // x = 2 has normal -1 and distance 3, which gives 2. Without a positive distance
                // the point itself stands.
                nearest = ToVec(result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance);
            }
            break;
        }
        default:
            // Other shapes have no solution here, so the caller gets its own point back, which
            // looks the same as a point inside.
            return point;
    }
    return ToVec(t(ToBt(nearest)));
}

}  // namespace engine
