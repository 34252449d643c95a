// A body's pose, properties, velocities and forces.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

using detail::ToBt;
using detail::ToVec;
using Impl = detail::PhysicsWorldImpl;

namespace {

Vec3 Radians(Vec3 degrees) { return degrees * math::Deg2Rad; }

// True for dynamic bodies only. Forces, velocities and sleep pass this test first, so on static
// and kinematic bodies those calls change nothing.
bool Moves(const detail::BodyRecord& b) { return b.desc.kind == BodyKind::Dynamic; }

// The game set the body going: it wakes, and counts as travelling again, so that settling does not eat the push.
void Nudge(detail::BodyRecord& b) {
    // Bullet's activate also restarts its own deactivation timer; the fields below restart the
    // engine's count of stillness and slow creep from where the body is now.
    b.rigid->activate(true);
    b.stillTime = 0.0f;
    b.settleAnchor = b.creepAnchor = b.current.position;
    b.creepTime = 0.0f;
}

}  // namespace

void PhysicsWorld::SetPose(BodyId id, Pose pose) {
    auto& b = _impl->Body(id);
    if (!Impl::Finite(pose, "SetPose")) return;
    // Rotations built up from many products drift from unit length, and an unnormalised quaternion
    // would distort the body's transform.
    pose.rotation = glm::normalize(pose.rotation);
    _impl->PlaceBody(b, pose, true);
}

Pose PhysicsWorld::GetPose(BodyId id) const { return _impl->Body(id).current; }

Pose PhysicsWorld::InterpolatedPose(BodyId id, float alpha) const {
    const auto& b = _impl->Body(id);
    // Clamped so that a pose is never guessed beyond the last step: between x = 1 and x = 3, an
    // alpha of 0.25 gives 1.5, and an alpha of 1.4 gives 3.
    const float t = math::Clamp01(alpha);
    return {math::Lerp(b.previous.position, b.current.position, t),
            math::Slerp(b.previous.rotation, b.current.rotation, t)};
}

void PhysicsWorld::SetScale(BodyId id, Vec3 scale) {
    auto& b = _impl->Body(id);
    if (!math::IsFinite(scale)) {
        Log::Error("physics: SetScale refused a scale that is not finite");
        return;
    }
    // Setting the same scale again costs no rebuild.
    if (b.desc.scale == scale) return;
    // A centre of mass set by hand scales with the body.
    if (b.comSet) b.com *= detail::SafeScale(scale) / detail::SafeScale(b.desc.scale);
    // Written only after the ratio above has used the old scale. Going from 1 to 2 moves a
    // hand-set centre of (0, 0.5, 0) to (0, 1, 0), as long as SafeScale leaves both scales as they
    // are.
    b.desc.scale = scale;
    _impl->BuildBody(id.index);
}
Vec3 PhysicsWorld::Scale(BodyId id) const { return _impl->Body(id).desc.scale; }

BodyKind PhysicsWorld::Kind(BodyId id) const { return _impl->Body(id).desc.kind; }

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    auto& b = _impl->Body(id);
    if (b.desc.kind == BodyKind::Static) {
        Log::Error("physics: a static body cannot become kinematic or dynamic");
        return;
    }
    const BodyKind kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    if (b.desc.kind == kind) return;
    // The new kind is stored before the calls below, so that they find the record already changed.
    b.desc.kind = kind;
    _impl->NoteMotion(id.index);
    // A body turned kinematic drops the speed it had as a dynamic one, so the old motion does not
    // come back when it is made dynamic again.
    if (kinematic) {
        b.rigid->setLinearVelocity(btVector3(0, 0, 0));
        b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    _impl->BuildBody(id.index);
}
bool PhysicsWorld::IsKinematic(BodyId id) const { return _impl->Body(id).desc.kind == BodyKind::Kinematic; }

void PhysicsWorld::SetMass(BodyId id, float mass) {
    auto& b = _impl->Body(id);
    // Written as a negated comparison so that NaN is refused along with zero and negative masses;
    // the second test stops infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("physics: SetMass refused {}", mass);
        return;
    }
    b.desc.mass = mass;
    _impl->ApplyMassProperties(b);
}
float PhysicsWorld::Mass(BodyId id) const { return _impl->Body(id).desc.mass; }

void PhysicsWorld::SetDrag(BodyId id, float drag) {
    // A negative drag becomes 0, and a value that is not finite leaves the old drag in place
    // without a message.
    if (std::isfinite(drag)) _impl->Body(id).desc.drag = std::max(0.0f, drag);
}
float PhysicsWorld::Drag(BodyId id) const { return _impl->Body(id).desc.drag; }
void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
    if (std::isfinite(drag)) _impl->Body(id).desc.angularDrag = std::max(0.0f, drag);
}
float PhysicsWorld::AngularDrag(BodyId id) const { return _impl->Body(id).desc.angularDrag; }

void PhysicsWorld::SetUseGravity(BodyId id, bool use) {
    auto& b = _impl->Body(id);
    b.desc.useGravity = use;
    _impl->ApplyFlags(b);
    // A sleeping body is not simulated, so without this it would stay hanging or resting after
    // gravity changed.
    if (Moves(b)) b.rigid->activate(true);
}
bool PhysicsWorld::UsesGravity(BodyId id) const { return _impl->Body(id).desc.useGravity; }

void PhysicsWorld::SetFreeze(BodyId id, uint8_t freeze) {
    auto& b = _impl->Body(id);
    b.desc.freeze = freeze & FreezeAll;
    // The flags go in first, because the factors read below must already reflect the new freeze.
    _impl->ApplyFlags(b);
    if (b.desc.freeze & FreezePosition) {
        const btVector3 f = b.rigid->getLinearFactor();
        // The factor is 0 on a frozen axis and 1 on a free one: a velocity of (3, 4, 5) with Y
        // frozen becomes (3, 0, 5). Without this the body would keep the speed it had before the
        // freeze.
        b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() * f);
    }
    if (b.desc.freeze & FreezeRotation) {
        const btVector3 f = b.rigid->getAngularFactor();
        b.rigid->setAngularVelocity(b.rigid->getAngularVelocity() * f);
    }
}
uint8_t PhysicsWorld::Freeze(BodyId id) const { return _impl->Body(id).desc.freeze; }

void PhysicsWorld::SetCenterOfMass(BodyId id, Vec3 local) {
    auto& b = _impl->Body(id);
    if (!Impl::Finite(local, "SetCenterOfMass")) return;
    const Pose pose = b.current;
    // Pose and velocities are read before the rebuild and put back after it, so that moving the
    // centre of mass neither halts the body nor shifts its recorded pose.
    const btVector3 v = b.rigid->getLinearVelocity(), w = b.rigid->getAngularVelocity();
    b.comSet = true;
    b.com = local;
    _impl->BuildBody(id.index);
    b.rigid->setLinearVelocity(v);
    b.rigid->setAngularVelocity(w);
    b.current = pose;
}
void PhysicsWorld::ResetCenterOfMass(BodyId id) {
    // With the flag cleared, SetScale no longer scales the centre as one set by hand.
    _impl->Body(id).comSet = false;
    _impl->BuildBody(id.index);
}
Vec3 PhysicsWorld::CenterOfMass(BodyId id) const { return _impl->Body(id).com; }
Vec3 PhysicsWorld::WorldCenterOfMass(BodyId id) const {
    // Read from Bullet in world space, while CenterOfMass returns the recorded local point.
    return ToVec(_impl->Body(id).rigid->getCenterOfMassPosition());
}

void PhysicsWorld::SetContinuous(BodyId id, bool continuous) {
    auto& b = _impl->Body(id);
    b.desc.continuous = continuous;
    _impl->ApplyFlags(b);
}
bool PhysicsWorld::IsContinuous(BodyId id) const { return _impl->Body(id).desc.continuous; }

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    auto& b = _impl->Body(id);
    if (layer < 0 || layer >= LayerCount) {
        Log::Error("physics: layer {} is not in 0 to 31", layer);
        return;
    }
    if (b.desc.layer == layer) return;
    b.desc.layer = layer;
    // Bullet takes a body's collision group and mask when it is added to the world, so the body
    // leaves and enters again after its layer is stored.
    _impl->RemoveFromWorld(b);
    _impl->AddToWorld(id.index);
    // What a sleeping body rests on may no longer collide with it on the new layer, and it would
    // not notice while asleep.
    if (Moves(b)) b.rigid->activate(true);
}
int PhysicsWorld::Layer(BodyId id) const { return _impl->Body(id).desc.layer; }
uint64_t PhysicsWorld::Key(BodyId id) const { return _impl->Body(id).desc.key; }

void PhysicsWorld::SetSleepThreshold(BodyId id, float energyPerKg) {
    auto& b = _impl->Body(id);
    if (!std::isfinite(energyPerKg)) return;
    b.desc.sleepThreshold = std::max(0.0f, energyPerKg);
    _impl->ApplyFlags(b);
    // A threshold of 0, which a negative value also becomes, wakes a body that fell asleep under
    // the old one.
    if (Moves(b) && b.desc.sleepThreshold == 0.0f) b.rigid->activate(true);
}
float PhysicsWorld::SleepThreshold(BodyId id) const { return _impl->Body(id).desc.sleepThreshold; }

bool PhysicsWorld::IsSleeping(BodyId id) const {
    // A static body moved since the step may have woken it.
    _impl->WakeTouchingMovedStatics();
    const auto& b = _impl->Body(id);
    // Static and kinematic bodies never count as sleeping, whatever state Bullet holds for them.
    return Moves(b) && !b.rigid->isActive();
}

void PhysicsWorld::Sleep(BodyId id) {
    auto& b = _impl->Body(id);
    if (!Moves(b)) return;
    // Wakes owed to static bodies moved before this call come first, as they would have at the move.
    _impl->WakeTouchingMovedStatics();
    // Stopped first, so that the body does not carry on with its old speed once something wakes
    // it.
    b.rigid->setLinearVelocity(btVector3(0, 0, 0));
    b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet ignores this request for a body whose state is DISABLE_DEACTIVATION.
    b.rigid->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    auto& b = _impl->Body(id);
    if (Moves(b)) Nudge(b);
}

void PhysicsWorld::SetVelocity(BodyId id, Vec3 velocity) {
    auto& b = _impl->Body(id);
    if (!Impl::Finite(velocity, "SetVelocity") || !Moves(b)) return;
    // The factor removes frozen axes from the request, so a frozen body cannot be set moving along
    // them.
    b.rigid->setLinearVelocity(ToBt(velocity) * b.rigid->getLinearFactor());
    Nudge(b);
}
Vec3 PhysicsWorld::Velocity(BodyId id) const { return ToVec(_impl->Body(id).rigid->getLinearVelocity()); }

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 degreesPerSecond) {
    auto& b = _impl->Body(id);
    if (!Impl::Finite(degreesPerSecond, "SetAngularVelocity") || !Moves(b)) return;
    // Callers work in degrees and Bullet in radians: 180 degrees per second is stored as about
    // 3.14, and AngularVelocity converts it back.
    b.rigid->setAngularVelocity(ToBt(Radians(degreesPerSecond)) * b.rigid->getAngularFactor());
    Nudge(b);
}
Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    return ToVec(_impl->Body(id).rigid->getAngularVelocity()) * math::Rad2Deg;
}

Vec3 PhysicsWorld::PointVelocity(BodyId id, Vec3 worldPoint) const {
    const auto& b = _impl->Body(id);
    // Adds the part that comes from spin. For a body moving at (1, 0, 0) and turning 90 degrees
    // per second about Y, a point 2 metres along X from the centre of mass moves at about (1, 0,
    // -3.14).
    return ToVec(b.rigid->getVelocityInLocalPoint(ToBt(worldPoint) - b.rigid->getCenterOfMassPosition()));
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vec3 force, Vec3 worldPoint, ForceMode mode) {
    auto& b = _impl->Body(id);
    if (!Impl::Finite(force, "AddForce") || !Impl::Finite(worldPoint, "AddForce") || !Moves(b)) return;
    btRigidBody& r = *b.rigid;
    // Bullet wants the offset from the centre of mass, not a world point; an offset that is not in
    // line with the force also makes the body spin.
    const btVector3 at = ToBt(worldPoint) - r.getCenterOfMassPosition();
    const float mass = b.desc.mass;
    btVector3 f = ToBt(force);
    // The mass-independent modes are multiplied by the mass and fall through to the Bullet call
    // that divides it out again. A velocity change of 3 on a mass of 4 becomes an impulse of 12,
    // and so 3 metres per second. Forces add up until the next step, while impulses change the
    // velocity at once.
    switch (mode) {
        case ForceMode::Acceleration:
            f *= mass;
            [[fallthrough]];
        case ForceMode::Force:
            r.applyForce(f, at);
            break;
        case ForceMode::VelocityChange:
            f *= mass;
            [[fallthrough]];
        case ForceMode::Impulse:
            r.applyImpulse(f, at);
            break;
    }
    Nudge(b);
}

void PhysicsWorld::AddForce(BodyId id, Vec3 force, ForceMode mode) {
    auto& b = _impl->Body(id);
    // Acting at the centre of mass leaves a zero offset, so the body gets no spin.
    AddForceAtPosition(id, force, ToVec(b.rigid->getCenterOfMassPosition()), mode);
}

void PhysicsWorld::AddRelativeForce(BodyId id, Vec3 localForce, ForceMode mode) {
    // Only the rotation is applied, not the scale: with a quarter turn about Y, a local force of
    // (0, 0, 10) acts as (10, 0, 0).
    AddForce(id, _impl->Body(id).current.rotation * localForce, mode);
}

void PhysicsWorld::AddTorque(BodyId id, Vec3 torque, ForceMode mode) {
    auto& b = _impl->Body(id);
    if (!Impl::Finite(torque, "AddTorque") || !Moves(b)) return;
    btRigidBody& r = *b.rigid;
    // Acceleration modes act as if through the body's own inertia, so that they ignore it.
    const btVector3 t = ToBt(torque);
    // Inverting the inverse tensor gives back the inertia in world space, and inertia times
    // angular acceleration is the torque that causes it. The acceleration and velocity modes take
    // degrees, so 180 about an axis with inertia 2 becomes a torque of about 6.28.
    const btVector3 scaled = r.getInvInertiaTensorWorld().inverse() * t;
    switch (mode) {
        case ForceMode::Force:
            r.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            r.applyTorque(scaled * math::Deg2Rad);
            break;
        case ForceMode::Impulse:
            r.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Inertia plays no part when the velocity is written directly, but the angular factor
            // must be applied here to keep frozen axes still.
            r.setAngularVelocity(r.getAngularVelocity() + t * math::Deg2Rad * r.getAngularFactor());
            break;
    }
    Nudge(b);
}

void PhysicsWorld::AddRelativeTorque(BodyId id, Vec3 localTorque, ForceMode mode) {
    AddTorque(id, _impl->Body(id).current.rotation * localTorque, mode);
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, Vec3 centre, float radius, float upwards, ForceMode mode) {
    auto& b = _impl->Body(id);
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwards)) {
        Log::Error("physics: AddExplosionForce refused a force, radius or lift that is not finite");
        return;
    }
    if (!Impl::Finite(centre, "AddExplosionForce") || !Moves(b)) return;
    // Lowering the origin tilts the push upwards. Distance and falloff are measured from this
    // lowered point too, so lift also affects which bodies are in reach.
    const Vec3 origin = centre - Vec3{0.0f, upwards, 0.0f};
    const Vec3 at = ToVec(b.rigid->getCenterOfMassPosition());
    const Vec3 away = at - origin;
    const float distance = glm::length(away);
    if (radius > 0.0f && distance > radius) return;
    // Full strength at the centre, none at the rim; a zero radius pushes everything fully.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // A body right at the origin has no direction to be pushed in, so it goes straight up instead
    // of dividing by zero.
    const Vec3 direction = distance > math::NormalizeEpsilon ? away / distance : math::Up;
    // With a centre of (0, 0, 0), a lift of 1, a radius of 10 and a body at (3, 3, 0), the offset
    // is (3, 4, 0) and the distance 5. The falloff is 0.5, so a force of 100 acts as (30, 40, 0).
    AddForce(id, direction * force * falloff, mode);
}

}  // namespace engine
