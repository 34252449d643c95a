// The world: settings, stepping, layers, meshes, and bodies and colliders coming and going.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/detail/LayersApart.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

using detail::ToBt;
using detail::ToVec;

// These factories set the kind and the sizes they are given; the other fields keep ShapeDesc's
// defaults, so Sphere(2) still carries half extents of 0.5.
ShapeDesc ShapeDesc::Box(Vec3 halfExtents) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.halfExtents = halfExtents;
    return s;
}
ShapeDesc ShapeDesc::Sphere(float radius) {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    return s;
}
ShapeDesc ShapeDesc::Capsule(float radius, float height, int axis) {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
}
ShapeDesc ShapeDesc::Hull(std::vector<Vec3> points) {
    ShapeDesc s;
    s.kind = ShapeKind::ConvexHull;
    s.points = std::move(points);
    return s;
}
// Holds only the mesh's handle, not its triangles. DestroyMesh refuses while a collider's shape
// names the mesh.
ShapeDesc ShapeDesc::Mesh(MeshId mesh) {
    ShapeDesc s;
    s.kind = ShapeKind::TriangleMesh;
    s.mesh = mesh;
    return s;
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<detail::PhysicsWorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetFixedStep(float seconds) {
    // Written as a negated comparison so that NaN is caught along with zero and negatives. A
    // refused value leaves the earlier step in place.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Error("physics: the fixed step must be positive, not {}", seconds);
        return;
    }
    _impl->fixedStep = seconds;
}
float PhysicsWorld::FixedStep() const { return _impl->fixedStep; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!detail::PhysicsWorldImpl::Finite(gravity, "SetGravity")) return;
    _impl->world->setGravity(ToBt(gravity));
    // The loop runs over slots, some of which may be free, so alive is tested before the rigid
    // body is touched.
    for (uint32_t i = 0; i < _impl->bodies.Capacity(); ++i) {
        auto& b = _impl->bodies[i];
        if (b.alive && b.desc.kind == BodyKind::Dynamic) b.rigid->activate(true);
    }
}
Vec3 PhysicsWorld::Gravity() const { return ToVec(_impl->world->getGravity()); }

void PhysicsWorld::SetSolverIterations(int iterations) {
    _impl->world->getSolverInfo().m_numIterations = std::max(1, iterations);
}

// Empties the last step's results, keeps each moving body's state from before, simulates once,
// then reads back poses and gathers joints, contacts and triggers in that order. The gathering
// comes last because it reports on the simulated state. Results last only until the next call, so
// they must be read between steps.
void PhysicsWorld::Step(float dt) {
    auto& w = *_impl;
    w.contacts.clear();
    w.moved.clear();
    w.points.clear();
    w.triggers.clear();
    w.broken.clear();
    w.counts = {};
    // Comes after the clearing, so a refused step also leaves no events or moved bodies behind. A
    // step of exactly 0 is skipped quietly; negative, infinite and NaN ones are logged.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        if (dt != 0.0f) Log::Error("physics: a step of {} s is refused", dt);
        return;
    }
    w.lastStep = dt;
    // motions runs parallel to the body slots, so slots without motion are passed over without
    // touching the body. The simulation overwrites poses and velocities, so they are put aside
    // first.
    for (uint32_t i = 0; i < w.motions.size(); ++i) {
        if (w.motions[i] == detail::Motion::None) continue;
        auto& b = w.bodies[i];
        b.previous = b.current;
        b.linearBefore = b.rigid->getLinearVelocity();
        b.angularBefore = b.rigid->getAngularVelocity();
        if (b.desc.freeze == FreezeAll) b.transformBefore = b.rigid->getWorldTransform();
    }
    w.WakeTouchingMovedStatics();
    w.ApplyDrag(dt);
    // With 0 as the most substeps, Bullet takes one step of exactly dt and neither splits it nor
    // carries time over to the next call.
    w.world->stepSimulation(dt, 0, dt);
    w.moved.clear();
    int awake = 0;
    for (uint32_t i = 0; i < w.motions.size(); ++i) {
        if (w.motions[i] != detail::Motion::Dynamic) continue;
        auto& b = w.bodies[i];
        if (!b.rigid->isActive()) continue;
        // Counted before the frozen test, so the count can exceed the moved list: with three
        // bodies awake, one of them frozen on all axes, awakeBodies is 3 and moved holds 2.
        ++awake;
        // Frozen on every axis (a character's root), a body goes nowhere; Bullet still passes its rotation
        // through a quaternion and back, which would move its object and all below it by the rounding.
        if (b.desc.freeze == FreezeAll) {
            // Bullet keeps a second transform for interpolation, so both are put back and agree.
            // The continue leaves current as it was and keeps the body out of the moved list.
            b.rigid->setWorldTransform(b.transformBefore);
            b.rigid->setInterpolationWorldTransform(b.transformBefore);
            continue;
        }
        b.current = w.ObjectPose(b);
        w.moved.push_back({i, b.generation});
        if (!b.triggers.empty()) w.SyncTriggers(b);
    }
    w.counts = {awake, w.world->ContactPairsSolved(), w.world->JointsSolved()};
    w.CheckJoints(dt);
    w.FindManifoldsWithPoints();
    w.CollectContacts();
    w.CollectTriggers();
}

StepCounts PhysicsWorld::LastStepCounts() const { return _impl->counts; }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) {
        Log::Error("physics: layers {} and {} are not both in 0 to 31", a, b);
        return;
    }
    auto& w = *_impl;
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    // Both masks change together, so the table stays symmetric and LayersCollide gives the same
    // answer in either order. For layers 3 and 5, bit 5 changes in mask 3 and bit 3 in mask 5;
    // with a equal to b, both lines change the same bit.
    w.layerMasks[a] = collide ? w.layerMasks[a] | bitB : w.layerMasks[a] & ~bitB;
    w.layerMasks[b] = collide ? w.layerMasks[b] | bitA : w.layerMasks[b] & ~bitA;
    const uint32_t apart = detail::LayersApart(w.layerMasks);
    // The layers whose apart bit changes: going from 0110 to 0100 gives 0010, so bodies on layer 1
    // are made again too, even when it is neither a nor b. Must be read before SetApartLayers, or
    // the difference would be zero.
    const uint32_t moved = apart ^ w.broadphase.ApartLayers();
    w.broadphase.SetApartLayers(apart);
    // Pairs already found keep their old verdict until their proxies are made again, and a proxy stays in its tree
    // until made again.
    for (uint32_t i = 0; i < w.bodies.Capacity(); ++i) {
        auto& body = w.bodies[i];
        if (!body.alive) continue;
        const int layer = std::clamp(body.desc.layer, 0, LayerCount - 1);
        if (layer != a && layer != b && !((moved >> layer) & 1u)) continue;
        w.RemoveFromWorld(body);
        w.AddToWorld(i);
        // A sleeping body may have been resting on something it no longer meets, so it has to wake
        // to react.
        if (body.desc.kind == BodyKind::Dynamic) body.rigid->activate(true);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Out-of-range layers simply read as not colliding. The test also keeps the shift below 32,
    // past which it would be undefined.
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return false;
    return (_impl->layerMasks[a] >> b) & 1u;
}

void PhysicsWorld::IgnorePair(BodyId a, BodyId b, bool ignore) {
    auto& w = *_impl;
    auto& ba = w.Body(a);
    // Returning when nothing changes also keeps the lists free of duplicates, since an index is
    // inserted only while the pair is not yet ignored.
    auto& bb = w.Body(b);
    // A body never meets itself.
    if (a.index == b.index || ignore == w.Ignores(a.index, b.index)) return;
    if (ignore) {
        // Inserts in order, so each list stays sorted: adding 4 to 2, 7 gives 2, 4, 7. The lists
        // hold slot indices without generations, so DestroyBody has to take a dead body out of the
        // others' lists before its slot is used again.
        const auto add = [](std::vector<uint32_t>& list, uint32_t index) {
            list.insert(std::lower_bound(list.begin(), list.end(), index), index);
        };
        add(ba.ignored, b.index);
        add(bb.ignored, a.index);
    } else {
        std::erase(ba.ignored, b.index);
        std::erase(bb.ignored, a.index);
    }
    w.RefreshPairs(ba);
}

bool PhysicsWorld::IsPairIgnored(BodyId a, BodyId b) const {
    // The lists know only slots, so a stale handle is turned away first; otherwise it would be
    // answered for whichever body has the slot now.
    return IsValid(a) && IsValid(b) && _impl->Ignores(a.index, b.index);
}

MeshId PhysicsWorld::CreateMesh(std::span<const Vec3> vertices, std::span<const uint32_t> indices) {
    // Zero indices would pass the remainder test alone, hence the minimum of 3; 7 indices fail the
    // remainder. All checks come before Acquire, so a refused mesh takes up no slot.
    if (indices.size() < 3 || indices.size() % 3 != 0) {
        Log::Error("physics: a mesh needs whole triangles, got {} indices", indices.size());
        return {};
    }
    for (uint32_t i : indices) {
        if (i >= vertices.size()) {
            Log::Error("physics: mesh index {} is past its {} vertices", i, vertices.size());
            return {};
        }
    }
    for (Vec3 v : vertices) {
        if (!detail::PhysicsWorldImpl::Finite(v, "CreateMesh")) return {};
    }
    auto& w = *_impl;
    const uint32_t index = w.meshes.Acquire();
    auto& m = w.meshes[index];
    for (Vec3 v : vertices) m.vertices.push_back(ToBt(v));
    m.indices.assign(indices.begin(), indices.end());
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(m.indices.size() / 3);
    // Bullet keeps these pointers and does not copy the data, so the mesh's own vertices and
    // indices must neither be resized nor freed while its shape exists.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(m.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
    // The stride is in bytes and steps over btVector3's unused fourth float: 16 bytes for a
    // vertex, not 12.
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    m.array = std::make_unique<btTriangleIndexVertexArray>();
    m.array->addIndexedMesh(part, PHY_INTEGER);
    // The constructor builds the bounding tree from the array, so the vertices and indices must be
    // in place by now. The shape refers to the array, which therefore has to outlive it.
    m.shape = std::make_unique<btBvhTriangleMeshShape>(m.array.get(), true);
    return {index, m.generation};
}

void PhysicsWorld::DestroyMesh(MeshId mesh) {
    auto& w = *_impl;
    if (!w.meshes.Holds(mesh.index, mesh.generation)) return;
    // A collider's shape would be left pointing at freed triangles, so every slot is searched for
    // a user first. A stale handle never gets this far and is ignored without a log.
    for (uint32_t i = 0; i < w.colliders.Capacity(); ++i) {
        const auto& c = w.colliders[i];
        if (c.alive && c.desc.shape.kind == ShapeKind::TriangleMesh && c.desc.shape.mesh == mesh) {
            Log::Error("physics: a mesh still used by a collider is kept");
            return;
        }
    }
    w.meshes.Release(mesh.index);
}

// A pose or scale that is not finite refuses the body and returns none, before a slot is taken.
// Other bad values are corrected instead: a mass of -3 becomes 1, a NaN drag becomes 0 and layer
// 40 becomes 31.
BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    auto& w = *_impl;
    if (!detail::PhysicsWorldImpl::Finite(desc.pose, "CreateBody")) return {};
    if (!math::IsFinite(desc.scale)) {
        Log::Error("physics: CreateBody refused a scale that is not finite");
        return {};
    }
    const uint32_t index = w.bodies.Acquire();
    auto& b = w.bodies[index];
    b.desc = desc;
    b.desc.pose.rotation = glm::normalize(desc.pose.rotation);
    b.desc.layer = std::clamp(desc.layer, 0, LayerCount - 1);
    b.desc.mass = std::isfinite(desc.mass) && desc.mass > 0.0f ? desc.mass : 1.0f;
    b.desc.drag = std::isfinite(desc.drag) ? std::max(0.0f, desc.drag) : 0.0f;
    b.desc.angularDrag = std::isfinite(desc.angularDrag) ? std::max(0.0f, desc.angularDrag) : 0.0f;
    // Both poses start out equal, so the body shows no motion before its first step.
    b.current = b.previous = b.desc.pose;
    b.settleAnchor = b.creepAnchor = b.current.position;
    w.NoteMotion(index);
    w.BuildBody(index);
    return {index, b.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    auto& w = *_impl;
    auto& b = w.Body(id);
    // Loops over a copy, since destroying a joint may change the body's own list.
    for (uint32_t j : std::vector<uint32_t>(b.joints)) w.DestroyJointAt(j);
    w.RemoveFromWorld(b);
    for (uint32_t ci : b.colliders) w.colliders.Release(ci);
    for (uint32_t other : b.ignored) std::erase(w.bodies[other].ignored, id.index);
    w.bodies.Release(id.index);
    // Step picks the slots it visits by their noted motion, so the motion is noted again once the
    // slot is free.
    w.NoteMotion(id.index);
}

// A view of the world's own list, which the next Step clears and refills; copy it to keep it
// longer.
std::span<const BodyId> PhysicsWorld::MovedBodies() const { return _impl->moved; }

bool PhysicsWorld::IsValid(BodyId body) const { return _impl->bodies.Holds(body.index, body.generation); }
size_t PhysicsWorld::BodyCount() const { return _impl->bodies.Count(); }

ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDesc& desc) {
    auto& w = *_impl;
    w.Body(body);
    if (!detail::PhysicsWorldImpl::Finite(desc.local, "AddCollider")) return {};
    const uint32_t index = w.colliders.Acquire();
    auto& c = w.colliders[index];
    c.desc = desc;
    c.desc.local.rotation = glm::normalize(desc.local.rotation);
    c.body = body.index;
    w.bodies[body.index].colliders.push_back(index);
    // Every collider added rebuilds the body, so a body given ten colliders one by one is built
    // ten times more after CreateBody.
    w.BuildBody(body.index);
    return {index, c.generation};
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    auto& w = *_impl;
    const uint32_t body = w.Collider(id).body;
    auto& list = w.bodies[body].colliders;
    w.RemoveFromWorld(w.bodies[body]);
    // Relies on each collider standing once in the list of the body it names; if find came up
    // empty, the erase would be undefined. The body leaves the world before the list changes and
    // is built again after the release.
    list.erase(std::find(list.begin(), list.end(), id.index));
    w.colliders.Release(id.index);
    w.BuildBody(body);
}

bool PhysicsWorld::IsValid(ColliderId collider) const {
    return _impl->colliders.Holds(collider.index, collider.generation);
}

// The collider keeps its slot and generation, so its id stays valid under the new body, as do its
// key, material and flags. When old and new body are the same, the collider goes to the end of the
// list and the body is built once.
void PhysicsWorld::MoveCollider(ColliderId id, BodyId body, Pose local) {
    auto& w = *_impl;
    auto& c = w.Collider(id);
    w.Body(body);
    if (!detail::PhysicsWorldImpl::Finite(local, "MoveCollider")) return;
    const uint32_t old = c.body;
    auto& list = w.bodies[old].colliders;
    w.RemoveFromWorld(w.bodies[old]);
    list.erase(std::find(list.begin(), list.end(), id.index));
    c.body = body.index;
    c.desc.local = {local.position, glm::normalize(local.rotation)};
    w.bodies[body.index].colliders.push_back(id.index);
    w.BuildBody(old);
    if (old != body.index) w.BuildBody(body.index);
}

// Rebuilds the body even for an unchanged pose, unlike the enabled and trigger setters, which
// return early when nothing changes.
void PhysicsWorld::SetColliderLocalPose(ColliderId id, Pose local) {
    auto& c = _impl->Collider(id);
    if (!detail::PhysicsWorldImpl::Finite(local, "SetColliderLocalPose")) return;
    c.desc.local = {local.position, glm::normalize(local.rotation)};
    _impl->BuildBody(c.body);
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    auto& c = _impl->Collider(id);
    if (c.desc.enabled == enabled) return;
    c.desc.enabled = enabled;
    _impl->BuildBody(c.body);
}
bool PhysicsWorld::IsColliderEnabled(ColliderId id) const { return _impl->Collider(id).desc.enabled; }

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool trigger) {
    auto& c = _impl->Collider(id);
    if (c.desc.trigger == trigger) return;
    c.desc.trigger = trigger;
    _impl->BuildBody(c.body);
}
bool PhysicsWorld::IsColliderTrigger(ColliderId id) const { return _impl->Collider(id).desc.trigger; }

void PhysicsWorld::SetColliderMaterial(ColliderId id, const PhysicsMaterial& material) {
    auto& c = _impl->Collider(id);
    c.desc.material = material;
    // Points already in contact keep the old mix until refreshed; the next contact takes the new one.
    _impl->ApplyFlags(_impl->bodies[c.body]);
}

void PhysicsWorld::SetColliderShape(ColliderId id, const ShapeDesc& shape) {
    auto& c = _impl->Collider(id);
    c.desc.shape = shape;
    _impl->BuildBody(c.body);
}

// The collider stores only its body's slot, so the full handle is made from that.
BodyId PhysicsWorld::ColliderBody(ColliderId id) const { return _impl->BodyHandle(_impl->Collider(id).body); }
uint64_t PhysicsWorld::ColliderKey(ColliderId id) const { return _impl->Collider(id).desc.key; }

}  // namespace engine
