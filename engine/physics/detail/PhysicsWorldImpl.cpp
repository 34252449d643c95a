// Building bodies into Bullet: shapes, mass, flags, filtering and placement.

#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/physics/detail/TriggerPairs.h"

namespace engine::detail {

namespace {

constexpr float DefaultSolverIterations = 10;
// Inertia per kilogram of a body that has mass but no solid shape: a small ball's.
constexpr float HollowInertiaPerKg = 0.004f;
// Bullet takes a mass of zero as immovable, so a dynamic body given zero or a negative mass is
// raised to this.
constexpr float MinMass = 1e-4f;

float Combine(CombineMode mode, float a, float b) {
    switch (mode) {
        case CombineMode::Average:
            return 0.5f * (a + b);
        case CombineMode::Minimum:
            return std::min(a, b);
        case CombineMode::Multiply:
            return a * b;
        case CombineMode::Maximum:
            return std::max(a, b);
    }
    return a;
}

// Goes from a Bullet object back to the collider's record through its user pointer. An object
// without a world, or a body without solids, gets the default material, which is static so that a
// reference to it can be returned.
const PhysicsMaterial& MaterialOf(const btCollisionObject* object, int child) {
    static const PhysicsMaterial fallback;
    const auto* world = static_cast<const PhysicsWorldImpl*>(object->getUserPointer());
    if (!world) return fallback;
    const uint32_t collider = world->ColliderOf(object, child);
    return collider == UINT32_MAX ? fallback : world->colliders[collider].desc.material;
}

// Bullet calls this for each new or refreshed contact point of objects that ask for it (all of ours).
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                      const btCollisionObjectWrapper* b, int, int indexB) {
    const PhysicsMaterial& ma = MaterialOf(a->getCollisionObject(), indexA);
    const PhysicsMaterial& mb = MaterialOf(b->getCollisionObject(), indexB);
    // Where the two materials ask for different modes, the larger enum value wins, so the order of
    // CombineMode's values is their precedence. Each mode gives the same result with its operands
    // swapped, so it does not matter which object Bullet names first.
    point.m_combinedFriction = Combine(std::max(ma.frictionCombine, mb.frictionCombine), ma.friction, mb.friction);
    point.m_combinedRestitution = Combine(std::max(ma.bounceCombine, mb.bounceCombine), ma.bounce, mb.bounce);
    return true;
}

bool IsIdentity(const btTransform& t) {
    constexpr float Epsilon = 1e-6f;
    // The inner abs is there because w = 1 and w = -1 are the same rotation. Near identity w falls
    // short of 1 by about the angle squared over 8, so turns up to roughly 0.16 degrees still
    // count as none.
    return t.getOrigin().length2() < Epsilon * Epsilon && std::abs(std::abs(t.getRotation().getW()) - 1.0f) < Epsilon;
}

// The innermost radius of a convex shape, for the sphere that Bullet sweeps with continuous collision.
float InnerRadius(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // The thinnest half extent counts: half extents of 1, 0.1 and 0.5 give 0.1.
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return h[h.minAxis()];
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE:
            return static_cast<const btCapsuleShape&>(shape).getRadius();
        // Other shapes go by half the thinnest side of their bounding box in their own frame.
        default: {
            btVector3 low, high;
            shape.getAabb(btTransform::getIdentity(), low, high);
            const btVector3 h = (high - low) * 0.5f;
            return h[h.minAxis()];
        }
    }
}

}  // namespace

// The same key comes out for either order of the two, with the smaller in the high half: (7, 3)
// and (3, 7) both give 3 << 32 | 7.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t{a} << 32) | b;
}

PhysicsWorldImpl::PhysicsWorldImpl() {
    world = std::make_unique<SteppedWorld>(&dispatcher, &broadphase, &solver, &configuration, threads);
    world->setGravity(btVector3(0, -9.81f, 0));
    world->getSolverInfo().m_numIterations = DefaultSolverIterations;
    threads.SetThreads(StepThreads::DefaultThreads());
    // Two friction directions at each contact point, each solved right after the point's push. Bullet's default is
    // one, along the way the point slides, solved after all pushes: a pile holds poorly across that way and its
    // friction is bounded by pushes not yet settled, so at the normal step a heap of ragdolls creeps on for seconds.
    world->getSolverInfo().m_solverMode |=
        SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
    // Seconds a body must stay slow before it may sleep; Bullet's two keep settled ragdolls awake too long.
    gDeactivationTime = 1.0f;
    // Static bodies are refreshed only when moved (see PlaceBody): refreshing them all each step costs much.
    world->setForceUpdateAllAabbs(false);
    // The filter looks bodies up by slot in this world, so it needs the pointer before the first
    // proxy is made.
    filter.world = this;
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Kinematic triggers meet kinematic bodies on purpose; the filter already keeps static pairs out.
    dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() | btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    dispatcher.setNearCallback(&NearCallback);
    // This hook is one global for the whole process, so CombineMaterials cannot know its world
    // from here and finds it through each object's user pointer. Bullet calls it when either
    // object carries the custom material flag that ApplyFlags sets.
    gContactAddedCallback = CombineMaterials;
    // Every layer meets every layer at first. AddToWorld copies a layer's mask into the proxies it
    // makes, so a later change to this table does not by itself reach bodies already in the world.
    layerMasks.fill(AllLayers);
}

// Constraints refer to their bodies, so they leave the world first. Both loops run over the whole
// capacity, where freed slots are mixed with living ones, hence the alive checks.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (uint32_t i = 0; i < joints.Capacity(); ++i) {
        if (joints[i].alive && joints[i].constraint) world->removeConstraint(joints[i].constraint.get());
    }
    for (uint32_t i = 0; i < bodies.Capacity(); ++i) {
        if (bodies[i].alive) RemoveFromWorld(bodies[i]);
    }
}

namespace {
[[noreturn]] void Stale(const char* what) { throw std::out_of_range(fmt::format("physics: stale {} handle", what)); }
}  // namespace

// Slot and generation are checked together, and a handle that Holds turns down throws
// std::out_of_range. Code here that already has a bare slot index reads the records directly and
// gets no such check.
BodyRecord& PhysicsWorldImpl::Body(BodyId id) {
    if (!bodies.Holds(id.index, id.generation)) Stale("body");
    return bodies[id.index];
}
const BodyRecord& PhysicsWorldImpl::Body(BodyId id) const {
    if (!bodies.Holds(id.index, id.generation)) Stale("body");
    return bodies[id.index];
}
ColliderRecord& PhysicsWorldImpl::Collider(ColliderId id) {
    if (!colliders.Holds(id.index, id.generation)) Stale("collider");
    return colliders[id.index];
}
const ColliderRecord& PhysicsWorldImpl::Collider(ColliderId id) const {
    if (!colliders.Holds(id.index, id.generation)) Stale("collider");
    return colliders[id.index];
}
JointRecord& PhysicsWorldImpl::Joint(JointId id) {
    if (!joints.Holds(id.index, id.generation)) Stale("joint");
    return joints[id.index];
}
const JointRecord& PhysicsWorldImpl::Joint(JointId id) const {
    if (!joints.Holds(id.index, id.generation)) Stale("joint");
    return joints[id.index];
}

// A bad number is logged and answered with false, not thrown as a stale handle is. Nothing is
// changed here, so it is for the caller to act on the answer.
bool PhysicsWorldImpl::Finite(Vec3 v, std::string_view what) {
    if (math::IsFinite(v)) return true;
    Log::Error("physics: {} refused a value that is not finite ({}, {}, {})", what, v.x, v.y, v.z);
    return false;
}

bool PhysicsWorldImpl::Finite(const Pose& p, std::string_view what) {
    // A quaternion of almost no length is finite but names no rotation. The limit is on the
    // squared length, so lengths up to 1e-6 are refused; unit length is not asked for.
    if (math::IsFinite(p.position) && math::IsFinite(p.rotation) && glm::dot(p.rotation, p.rotation) > 1e-12f)
        return true;
    Log::Error("physics: {} refused a pose that is not finite", what);
    return false;
}

// Bullet asks this when a pair is about to be added, and a pair already in the cache stays there.
// A change to what is read here therefore shows on existing pairs only once the proxies are made
// again, by RefreshPairs or BuildBody.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* pa, btBroadphaseProxy* pb) const {
    // Both sides must accept the other's layer. A hollow body's own proxy has group and mask 0, so
    // it always stops here.
    if (!(pa->m_collisionFilterGroup & pb->m_collisionFilterMask) ||
        !(pb->m_collisionFilterGroup & pa->m_collisionFilterMask)) {
        return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(pa->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pb->m_clientObject);
    const uint32_t ba = static_cast<uint32_t>(a->getUserIndex());
    const uint32_t bb = static_cast<uint32_t>(b->getUserIndex());
    // A body's triggers carry the same body slot as its rigid body, so this keeps a body from
    // meeting its own triggers, and those from meeting one another.
    if (ba == bb) return false;
    const BodyKind ka = world->bodies[ba].desc.kind;
    const BodyKind kb = world->bodies[bb].desc.kind;
    if (ka == BodyKind::Static && kb == BodyKind::Static) return false;
    const bool triggers = a->getUserIndex2() != NotATrigger || b->getUserIndex2() != NotATrigger;
    // Without a trigger one side must be dynamic, as nothing else can be pushed. With one,
    // kinematic against static or kinematic goes through, but two static bodies were already
    // refused above, triggers or not.
    if (!triggers && ka != BodyKind::Dynamic && kb != BodyKind::Dynamic) return false;
    return !world->Ignores(ba, bb);
}

// Relies on each list being sorted ascending and on an ignored pair standing in the lists of both
// bodies. That is why one empty list settles the answer and why searching the shorter one is
// enough.
bool PhysicsWorldImpl::Ignores(uint32_t a, uint32_t b) const {
    const std::vector<uint32_t>& la = bodies[a].ignored;
    const std::vector<uint32_t>& lb = bodies[b].ignored;
    if (la.empty() || lb.empty()) return false;
    // A ragdoll's limbs are made together, so their slots lie close: most other bodies fall outside the range.
    const auto holds = [](const std::vector<uint32_t>& list, uint32_t index) {
        return index >= list.front() && index <= list.back() && std::binary_search(list.begin(), list.end(), index);
    };
    return la.size() <= lb.size() ? holds(la, b) : holds(lb, a);
}

// A trigger object names its collider itself; a rigid body needs the child index of the contact or
// hit. UINT32_MAX means that the body has no solid collider, and callers must test for it before
// indexing.
uint32_t PhysicsWorldImpl::ColliderOf(const btCollisionObject* object, int child) const {
    const int trigger = object->getUserIndex2();
    if (trigger != NotATrigger) return static_cast<uint32_t>(trigger);
    const BodyRecord& body = bodies[static_cast<uint32_t>(object->getUserIndex())];
    if (body.solids.empty()) return UINT32_MAX;
    // Child numbers match positions in solids because BuildBody adds the compound's children in
    // that order. For a lone shape the index is ignored, and a child out of range falls back to
    // the first solid.
    if (body.compound && child >= 0 && static_cast<size_t>(child) < body.solids.size()) return body.solids[child];
    return body.solids[0];
}

// Bullet places a body by its centre of mass, while a Pose gives the object's origin; ObjectPose
// is the way back. With com (0, 1, 0) and a pose at (5, 0, 0) turned 90 degrees about z, the
// turned com is (-1, 0, 0), so Bullet gets (4, 0, 0), and ObjectPose subtracts the same offset to
// return (5, 0, 0).
btTransform PhysicsWorldImpl::ComTransform(const BodyRecord& body, const Pose& pose) const {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * body.com));
}

Pose PhysicsWorldImpl::ObjectPose(const BodyRecord& body) const {
    const btTransform& t = body.rigid->getWorldTransform();
    const Quat rotation = ToQuat(t.getRotation());
    return {ToVec(t.getOrigin()) - rotation * body.com, rotation};
}

// Makes everything Bullet holds of a body again from its descriptors, and serves the first build
// too, when there is no rigid body yet. The order matters: shapes, then centre of mass, then each
// collider's place relative to it, then mass and flags, and only then back into the world.
void PhysicsWorldImpl::BuildBody(uint32_t index) {
    BodyRecord& body = bodies[index];
    // Must come before anything is reset: the world still points at the shapes and trigger objects
    // freed below, and RemoveFromWorld finds the triggers through the list that is about to be
    // cleared.
    RemoveFromWorld(body);
    ++body.epoch;
    const Vec3 scale = SafeScale(body.desc.scale);

    body.solids.clear();
    body.triggers.clear();
    body.compound.reset();
    for (uint32_t ci : body.colliders) {
        ColliderRecord& c = colliders[ci];
        // A collider that is disabled or refused below keeps child -1 and a null shape and enters
        // neither list, so later steps must reach shapes through solids and triggers, not through
        // colliders.
        c.child = -1;
        c.triggerObject.reset();
        c.shape.reset();
        ++c.epoch;
        if (!c.desc.enabled) continue;
        if (c.desc.shape.kind == ShapeKind::TriangleMesh && body.desc.kind == BodyKind::Dynamic && !c.desc.trigger) {
            Log::Error(
                "physics: a triangle mesh cannot move with a dynamic body; use a convex hull (collider left out)");
            continue;
        }
        c.shape = BuildShape(*this, c.desc.shape, scale, c.desc.local.rotation);
        (c.desc.trigger ? body.triggers : body.solids).push_back(ci);
    }

    // Unless one was set, the centre of mass is the mean of the solids' local positions weighted
    // by volume: volume 1 at x = 0 and volume 3 at x = 4 give x = 3. It is in scaled units, since
    // it is subtracted from scaled positions below. Triggers do not count, and without any volume
    // it is the origin.
    if (!body.comSet) {
        Vec3 sum{0.0f};
        float volume = 0.0f;
        for (uint32_t ci : body.solids) {
            const float v = ShapeVolume(*colliders[ci].shape);
            sum += v * (colliders[ci].desc.local.position * scale);
            volume += v;
        }
        body.com = volume > 0.0f ? sum / volume : Vec3{0.0f};
    }
    // Needs the final com. Triggers get their offset here as well, for SyncTriggers.
    for (uint32_t ci : body.colliders) {
        ColliderRecord& c = colliders[ci];
        c.fromCom = btTransform(ToBt(c.desc.local.rotation), ToBt(c.desc.local.position * scale - body.com));
    }

    // A Bullet body needs some shape even when it has no solid collider.
    btCollisionShape* shape = &hollowShape;
    // A lone unrotated collider comes out as identity when com was worked out above, since com is
    // then its own position. It is used directly, without a compound around it.
    if (body.solids.size() == 1 && IsIdentity(colliders[body.solids[0]].fromCom)) {
        shape = colliders[body.solids[0]].shape.get();
        colliders[body.solids[0]].child = 0;
    } else if (!body.solids.empty()) {
        body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
        for (size_t i = 0; i < body.solids.size(); ++i) {
            ColliderRecord& c = colliders[body.solids[i]];
            // The compound only points at the child shapes; the collider records own them, so a
            // shape must not be replaced while a compound still uses it.
            body.compound->addChildShape(c.fromCom, c.shape.get());
            c.child = static_cast<int>(i);
        }
        shape = body.compound.get();
    }

    // Later builds keep the same btRigidBody and swap its shape, so its address lasts and its
    // velocities are not reset here.
    if (!body.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        body.rigid = std::make_unique<btRigidBody>(info);
        // These tags lead from a Bullet object back to the records: the pointer is the world,
        // index 1 the body slot, index 2 the trigger's collider or NotATrigger, and index 3 marks
        // a hollow body.
        body.rigid->setUserPointer(this);
        body.rigid->setUserIndex(static_cast<int>(index));
        body.rigid->setUserIndex2(NotATrigger);
    } else {
        body.rigid->setCollisionShape(shape);
    }
    body.rigid->setUserIndex3(body.solids.empty() ? Hollow : 0);
    // Mass goes before flags. Bullet's setMassProps marks a massless body static, which ApplyFlags
    // puts right for a kinematic one, and the gravity and linear factor set there are worked out
    // from the inverse mass.
    ApplyMassProperties(body);
    ApplyFlags(body);
    // The object's pose is what is kept: if com has changed, Bullet's transform shifts and the
    // object stays where it was.
    const btTransform t = ComTransform(body, body.current);
    body.rigid->setWorldTransform(t);
    body.rigid->setInterpolationWorldTransform(t);

    // Each trigger is a collision object of its own, not a child of the body's shape, so it does
    // not follow the body by itself; SyncTriggers has to bring it along.
    for (uint32_t ci : body.triggers) {
        ColliderRecord& c = colliders[ci];
        c.triggerObject = std::make_unique<btCollisionObject>();
        c.triggerObject->setCollisionShape(c.shape.get());
        c.triggerObject->setUserPointer(this);
        c.triggerObject->setUserIndex(static_cast<int>(index));
        c.triggerObject->setUserIndex2(static_cast<int>(ci));
        c.triggerObject->setWorldTransform(t * c.fromCom);
    }
    AddToWorld(index);
    // Runs over a copy, so the loop stays valid even if building a joint alters the body's list.
    for (uint32_t j : std::vector<uint32_t>(body.joints)) BuildJoint(j);
}

void PhysicsWorldImpl::ApplyMassProperties(BodyRecord& body) {
    if (body.desc.kind != BodyKind::Dynamic) {
        // Static and kinematic bodies both get zero mass, so the solver cannot push them, whatever
        // mass the descriptor gives.
        body.rigid->setMassProps(0.0f, btVector3(0, 0, 0));
        body.rigid->updateInertiaTensor();
        return;
    }
    const float mass = std::max(MinMass, body.desc.mass);
    btVector3 inertia(0, 0, 0);
    if (body.solids.empty()) {
        // Bullet treats zero inertia as infinite, which would keep the body from turning at all. A
        // 2 kg body gets 0.008 on each axis.
        inertia.setValue(mass * HollowInertiaPerKg, mass * HollowInertiaPerKg, mass * HollowInertiaPerKg);
    } else if (!body.compound) {
        colliders[body.solids[0]].shape->calculateLocalInertia(mass, inertia);
    } else {
        // Each child's share of the mass follows its volume; the products of inertia are left out.
        float volume = 0.0f;
        for (uint32_t ci : body.solids) volume += ShapeVolume(*colliders[ci].shape);
        for (uint32_t ci : body.solids) {
            const ColliderRecord& c = colliders[ci];
            // Shapes without any volume between them share the mass equally, which avoids a
            // division by zero.
            const float share =
                volume > 0.0f ? ShapeVolume(*c.shape) / volume : 1.0f / static_cast<float>(body.solids.size());
            const float m = mass * share;
            btVector3 local;
            c.shape->calculateLocalInertia(m, local);
            const btMatrix3x3& r = c.fromCom.getBasis();
            const btVector3 d = c.fromCom.getOrigin();
            // For each body axis, the child's inertia is turned into the body's frame, keeping the
            // diagonal, and then shifted to the common centre by the parallel axis rule. A 2 kg
            // child 3 units out along x adds nothing for its offset about x, and 2 * 9 = 18 about
            // y and z.
            for (int i = 0; i < 3; ++i) {
                float rotated = 0.0f;
                for (int k = 0; k < 3; ++k) rotated += r[i][k] * r[i][k] * local[k];
                inertia[i] += rotated + m * (d.length2() - d[i] * d[i]);
            }
        }
    }
    body.rigid->setMassProps(mass, inertia);
    body.rigid->updateInertiaTensor();
}

void PhysicsWorldImpl::ApplyFlags(BodyRecord& body) {
    btRigidBody& rigid = *body.rigid;
    const BodyDesc& d = body.desc;
    // The three bits that follow from kind and solids are cleared first, so that a body changed
    // from one kind to another keeps none of its old ones; other flags stay.
    int flags =
        rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (d.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (d.kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // The layered broadphase reads these flags to choose a tree when a proxy is created, so they
    // must be set before AddToWorld. Changing them on a body already in the world does not move
    // its proxy to another tree.
    rigid.setCollisionFlags(flags);
    // Moved by the solver while dynamic, a body's pose changes unannounced.
    world->ForgetAabb(rigid);

    const bool gravity = d.useGravity && d.kind == BodyKind::Dynamic;
    // Without this flag Bullet would give a dynamic body the world's gravity again, when it is
    // added or when the world's gravity is set.
    rigid.setFlags(gravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                           : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(gravity ? world->getGravity() : btVector3(0, 0, 0));
    // The factors scale what forces and impulses do along the world's axes. Speed the body already
    // has along a frozen axis is not removed here.
    rigid.setLinearFactor(btVector3(d.freeze & FreezePositionX ? 0 : 1, d.freeze & FreezePositionY ? 0 : 1,
                                    d.freeze & FreezePositionZ ? 0 : 1));
    rigid.setAngularFactor(btVector3(d.freeze & FreezeRotationX ? 0 : 1, d.freeze & FreezeRotationY ? 0 : 1,
                                     d.freeze & FreezeRotationZ ? 0 : 1));
    // Drag is applied by the world as a rate; Bullet's damping would stop at 1.
    rigid.setDamping(0.0f, 0.0f);
    // Energy per kilogram to speeds: the linear part directly, turning a little more freely.
    const float speed = std::sqrt(2.0f * std::max(0.0f, d.sleepThreshold));
    // A threshold of 0.005 gives sqrt(0.01) = 0.1 m/s and 0.3 rad/s; a negative one counts as
    // zero.
    rigid.setSleepingThresholds(speed, speed * 3.0f);

    float ccd = 0.0f;
    if (d.continuous && d.kind == BodyKind::Dynamic && !body.solids.empty()) {
        // The thinnest solid decides. Starting from infinity is sound only because the condition
        // above guarantees at least one solid.
        ccd = INFINITY;
        for (uint32_t ci : body.solids) ccd = std::min(ccd, InnerRadius(*colliders[ci].shape));
    }
    // With an inner radius of 0.1, the sweep starts once a step moves the body by more than 0.05,
    // and uses a sphere of radius 0.08. Zero, for all other bodies, turns it off.
    rigid.setCcdMotionThreshold(ccd * 0.5f);
    rigid.setCcdSweptSphereRadius(ccd * 0.8f);

    // Bullet has one friction and bounce for a whole body, so the first solid's stand in; at
    // contact points CombineMaterials puts in those of the colliders that touch.
    const PhysicsMaterial& m = body.solids.empty() ? PhysicsMaterial{} : colliders[body.solids[0]].desc.material;
    rigid.setFriction(m.friction);
    rigid.setRestitution(m.bounce);

    // States are forced because Bullet's plain setter will not leave DISABLE_DEACTIVATION, which a
    // body that was kinematic still has. A dynamic body found in that state or asleep becomes
    // active with its timer at zero; otherwise its state is left alone.
    if (d.kind == BodyKind::Static) {
        rigid.forceActivationState(ISLAND_SLEEPING);
    } else if (d.kind == BodyKind::Kinematic) {
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rigid.getActivationState() == DISABLE_DEACTIVATION || rigid.getActivationState() == ISLAND_SLEEPING) {
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0.0f);
    }
}

void PhysicsWorldImpl::AddToWorld(uint32_t index) {
    BodyRecord& body = bodies[index];
    // Keeps the shift and the table lookup below in range: layer -1 becomes 0.
    const int layer = std::clamp(body.desc.layer, 0, LayerCount - 1);
    const bool hollow = body.solids.empty();
    // Group 0 keeps a hollow body out of all pairs and sends its proxy to the broadphase's apart
    // tree. Its triggers still use the real layer below.
    const int group = hollow ? 0 : static_cast<int>(1u << layer);
    const int mask = hollow ? 0 : static_cast<int>(layerMasks[layer]);
    // Read before the add and put back after it, so the body enters in the state that ApplyFlags
    // left, whatever Bullet sets meanwhile.
    const int activation = body.rigid->getActivationState();
    world->addRigidBody(body.rigid.get(), group, mask);
    body.rigid->forceActivationState(activation);
    if (body.desc.kind != BodyKind::Dynamic || !body.desc.useGravity) body.rigid->setGravity(btVector3(0, 0, 0));
    for (uint32_t ci : body.triggers) {
        btCollisionObject& t = *colliders[ci].triggerObject;
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // To Bullet, a dynamic body's trigger is kinematic, since SyncTriggers places it and the
        // solver does not. PairFilter still goes by the kind of the body that owns it.
        flags |= body.desc.kind == BodyKind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                    : btCollisionObject::CF_KINEMATIC_OBJECT;
        t.setCollisionFlags(flags);
        world->addCollisionObject(&t, static_cast<int>(1u << layer), static_cast<int>(layerMasks[layer]));
        t.forceActivationState(body.desc.kind == BodyKind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    }
}

// May be called for a body that is not in the world: each object is taken out only if it has a
// broadphase handle. Nothing is freed, so the same objects can be added again.
void PhysicsWorldImpl::RemoveFromWorld(BodyRecord& body) {
    if (!body.rigid) return;
    // Its manifolds go with it: what it owes a wake gets it now.
    if (body.wakeTouching) WakeTouchingMovedStatics();
    for (uint32_t ci : body.triggers) {
        btCollisionObject* t = colliders[ci].triggerObject.get();
        if (t && t->getBroadphaseHandle()) world->removeCollisionObject(t);
    }
    if (body.rigid->getBroadphaseHandle()) world->removeRigidBody(body.rigid.get());
}

// Works from the rigid body's transform, so that must be set first. Triggers outside the world are
// placed too, but have no bounds to refresh.
void PhysicsWorldImpl::SyncTriggers(BodyRecord& body) {
    const btTransform& t = body.rigid->getWorldTransform();
    for (uint32_t ci : body.triggers) {
        ColliderRecord& c = colliders[ci];
        c.triggerObject->setWorldTransform(t * c.fromCom);
        if (c.triggerObject->getBroadphaseHandle()) world->RefreshAabb(*c.triggerObject);
    }
}

// Without teleport, the previous pose and Bullet's interpolation transform stay behind, and Bullet
// takes a kinematic body's velocity from the distance between that transform and the new one. A
// teleport moves them along, so the jump counts as no motion.
void PhysicsWorldImpl::PlaceBody(BodyRecord& body, const Pose& pose, bool teleport) {
    body.current = pose;
    if (teleport) body.previous = pose;
    const btTransform t = ComTransform(body, pose);
    body.rigid->setWorldTransform(t);
    if (teleport) {
        body.rigid->setInterpolationWorldTransform(t);
        // Settling and creeping are measured afresh from the new place, not from where the body
        // was before the jump.
        body.settleAnchor = body.creepAnchor = pose.position;
        body.creepTime = 0.0f;
        body.stillTime = 0.0f;
    }
    if (body.rigid->getBroadphaseHandle()) world->RefreshAabb(*body.rigid);
    SyncTriggers(body);
    if (body.desc.kind == BodyKind::Dynamic) {
        body.rigid->activate(true);
    } else if (body.desc.kind == BodyKind::Static && !body.wakeTouching && !body.solids.empty()) {
        // Sleepers resting on a moved static body would float; what touched it wakes before the next step. A
        // pass over every manifold for each move would cost the step's worth of work per moved static. Triggers
        // hold nothing up: one that follows an item about, moved every frame, wakes nothing.
        body.wakeTouching = true;
        // The flag keeps a static body that is moved several times before the wake in this list
        // once.
        movedStatics.push_back(static_cast<uint32_t>(body.rigid->getUserIndex()));
    }
}

// Keeps a compact copy of each body's kind by slot, so it has to be called again whenever a body
// is made, freed or changes kind. Dead and static slots both read None.
void PhysicsWorldImpl::NoteMotion(uint32_t index) {
    if (motions.size() < bodies.Capacity()) motions.resize(bodies.Capacity(), Motion::None);
    const BodyRecord& b = bodies[index];
    motions[index] = !b.alive || b.desc.kind == BodyKind::Static ? Motion::None
                     : b.desc.kind == BodyKind::Kinematic        ? Motion::Kinematic
                                                                 : Motion::Dynamic;
}

void PhysicsWorldImpl::WakeTouchingMovedStatics() {
    if (movedStatics.empty()) return;
    // Compared by address only: a manifold may still name an object that is already gone.
    std::vector<const btCollisionObject*> statics;
    // The list holds slots, not bodies, so a body may have gone since it was noted; those no
    // longer alive or flagged are passed over.
    for (uint32_t index : movedStatics)
        if (index < bodies.Capacity() && bodies[index].alive && bodies[index].wakeTouching && bodies[index].rigid)
            statics.push_back(bodies[index].rigid.get());
    // Every manifold asks about both its bodies, and a busy frame moves dozens of static bodies.
    std::sort(statics.begin(), statics.end(), std::less<>());
    auto moved = [&statics](const btCollisionObject* o) {
        return std::binary_search(statics.begin(), statics.end(), o, std::less<>());
    };
    // The manifolds still describe contacts from the last collision pass, so what rested on the
    // body at its old place is found although the body has already moved. Either side can be the
    // moved one.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (moved(m->getBody0())) const_cast<btCollisionObject*>(m->getBody1())->activate(true);
        if (moved(m->getBody1())) const_cast<btCollisionObject*>(m->getBody0())->activate(true);
    }
    // Flags are cleared for all listed slots, including those passed over above, so that a later
    // move can be noted again.
    for (uint32_t index : movedStatics)
        if (index < bodies.Capacity()) bodies[index].wakeTouching = false;
    movedStatics.clear();
}

// Bullet destroys each proxy and makes it again with the group and mask it had, so its pairs are
// dropped and put to the filter anew. This suits a changed ignored list; a new layer or mask has
// to reach the proxy some other way.
void PhysicsWorldImpl::RefreshPairs(BodyRecord& body) {
    if (body.rigid->getBroadphaseHandle()) world->refreshBroadphaseProxy(body.rigid.get());
    for (uint32_t ci : body.triggers) {
        btCollisionObject* t = colliders[ci].triggerObject.get();
        if (t && t->getBroadphaseHandle()) world->refreshBroadphaseProxy(t);
    }
    // Bullet skips a pair when both sides are inactive, so a sleeper would not notice its new
    // pairs.
    if (body.desc.kind == BodyKind::Dynamic) body.rigid->activate(true);
}

bool PhysicsWorldImpl::PassesFilter(const btCollisionObject* object, const QueryFilter& filter) const {
    if (object->getUserIndex3() == Hollow || object->getUserPointer() != this) return false;
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    // The layer is read from the proxy, as it was when the object was added, so an object outside
    // the world is never hit. The query's mask alone decides; the object's own mask is not asked.
    if (!proxy || !(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & filter.layerMask)) return false;
    return filter.triggers == TriggerRule::Hit || object->getUserIndex2() == NotATrigger;
}

RayHit PhysicsWorldImpl::MakeHit(const btCollisionObject* object, int child, Vec3 point, Vec3 normal,
                                 float distance) const {
    RayHit hit;
    const uint32_t body = static_cast<uint32_t>(object->getUserIndex());
    const uint32_t collider = ColliderOf(object, child);
    hit.body = BodyHandle(body);
    hit.bodyKey = bodies[body].desc.key;
    // For a body without solids the collider fields keep their defaults, while the body's handle
    // and key are still filled in.
    if (collider != UINT32_MAX) {
        hit.collider = ColliderHandle(collider);
        hit.colliderKey = colliders[collider].desc.key;
    }
    hit.point = point;
    hit.normal = math::Normalized(normal);
    hit.distance = distance;
    return hit;
}

}  // namespace engine::detail
