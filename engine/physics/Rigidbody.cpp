// The rigid body component: its fields, and the calls it forwards to its body in the physics world.

#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

void Rigidbody::Describe(Fields<Rigidbody>& fields) {
    fields.Add("mass", &Rigidbody::_mass);
    fields.Add("drag", &Rigidbody::_drag);
    fields.Add("angularDrag", &Rigidbody::_angularDrag);
    fields.Add("useGravity", &Rigidbody::_useGravity);
    fields.Add("isKinematic", &Rigidbody::_isKinematic);
    fields.Add("constraints", &Rigidbody::_constraints);
    fields.Add("continuous", &Rigidbody::_continuous);
    fields.Add("customCenterOfMass", &Rigidbody::_customCenterOfMass);
    fields.Add("centerOfMass", &Rigidbody::_centerOfMass);
    fields.Add("sleepThreshold", &Rigidbody::_sleepThreshold);
    fields.Action("WakeUp", &Rigidbody::WakeUp);
    fields.Action("Sleep", &Rigidbody::Sleep);
}

PhysicsSystem* Rigidbody::System() const {
    // Systems live as long as their world, so the one found first stays right.
    if (!_system) _system = &PhysicsSystem::Of(GetWorld());
    return _system;
}

PhysicsWorld* Rigidbody::Live() const { return _body ? &System()->Simulation() : nullptr; }
PhysicsWorld* Rigidbody::LiveUnsynced() const { return _body ? &System()->SimulationUnsynced() : nullptr; }

BodyKind Rigidbody::Kind() const { return _isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic; }

BodyId Rigidbody::Id() {
    if (_body) return _body;
    // An inactive or removed body simulates nothing: a joint to it waits.
    if (!Enabled() || !GetObject().ActiveInHierarchy() || GetObject().IsDestroying()) return {};
    PhysicsSystem& sys = *System();
    const Object& o = GetObject();
    BodyDesc d;
    d.kind = Kind();
    d.pose = {o.Position(), o.Rotation()};
    d.scale = o.LossyScale();
    d.mass = _mass;
    d.drag = _drag;
    d.angularDrag = _angularDrag;
    d.useGravity = _useGravity;
    d.freeze = static_cast<uint8_t>(_constraints);
    d.sleepThreshold = _sleepThreshold;
    d.continuous = _continuous;
    d.layer = _appliedLayer = o.Layer();
    d.key = PhysicsSystem::KeyOf(*this);
    _body = sys.Simulation().CreateBody(d);
    _appliedScale = d.scale;
    if (_body && _customCenterOfMass) sys.Simulation().SetCenterOfMass(_body, _centerOfMass);
    if (_body) sys.Track(*this);
    return _body;
}

namespace {
// Colliders of the subtree find their body again: this one came or went.
void RehomeColliders(Object& root) {
    std::vector<Collider*> colliders;
    root.GetComponentsInChildren(colliders, true);
    std::vector<Handle> handles;
    handles.reserve(colliders.size());
    for (Collider* c : colliders) handles.push_back(c->GetHandle());
    for (Handle h : handles)
        if (auto* c = dynamic_cast<Collider*>(Tracked::Resolve(h)); c && c->Id()) c->Rebuild();
}
}  // namespace

void Rigidbody::Awake() {}

void Rigidbody::OnEnable() {
    Id();
    RehomeColliders(GetObject());
}

void Rigidbody::OnDisable() {
    if (!_body) return;
    PhysicsSystem& sys = *System();
    sys.Untrack(*this);
    if (sys.Simulation().IsValid(_body)) sys.Simulation().DestroyBody(_body);
    _body = {};
    RehomeColliders(GetObject());
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::OnTransformChanged() {
    if (!_body) return;
    PhysicsSystem& sys = *System();
    if (sys.WritingBack()) {
        // A body above this one was moved by the simulation. A kinematic body goes where its object goes; a
        // sleeping one stays where it lies, so its object is put back.
        if (_isKinematic) {
            sys.OweMove(*this);
        } else if (sys.Simulation().IsSleeping(_body)) {
            sys.PutBack(*this);
        }
        return;
    }
    sys.OweMove(*this);
}

void Rigidbody::PushPose() {
    PhysicsWorld& w = System()->Simulation();
    const Object& o = GetObject();
    w.SetPose(_body, {o.Position(), o.Rotation()});
    const Vec3 scale = o.LossyScale();
    // The colliders on it and below it carry their scale relative to the body's: the body's new scale reaches them
    // all, and one below whose share of it changed passes that on as it hears of its own move.
    if (scale != _appliedScale) {
        _appliedScale = scale;
        w.SetScale(_body, scale);
    }
}

// ---- Settings: kept in the fields, and passed on once the body exists ----

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    if (PhysicsWorld* w = Live()) w->SetMass(_body, mass);
}
void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    if (PhysicsWorld* w = Live()) w->SetDrag(_body, drag);
}
void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (PhysicsWorld* w = Live()) w->SetAngularDrag(_body, drag);
}
void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (PhysicsWorld* w = Live()) w->SetUseGravity(_body, use);
}
void Rigidbody::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    if (PhysicsWorld* w = Live()) w->SetKinematic(_body, kinematic);
}
void Rigidbody::SetConstraints(uint8_t freeze) {
    _constraints = freeze;
    if (PhysicsWorld* w = Live()) w->SetFreeze(_body, freeze);
}
void Rigidbody::SetContinuous(bool continuous) {
    _continuous = continuous;
    if (PhysicsWorld* w = Live()) w->SetContinuous(_body, continuous);
}
void Rigidbody::SetCenterOfMass(Vec3 local) {
    if (!math::IsFinite(local)) {
        Log::Error("physics: a centre of mass that is not finite is refused for '{}'", GetObject().Path());
        return;
    }
    _customCenterOfMass = true;
    _centerOfMass = local;
    if (PhysicsWorld* w = Live()) w->SetCenterOfMass(_body, local);
}
void Rigidbody::ResetCenterOfMass() {
    _customCenterOfMass = false;
    if (PhysicsWorld* w = Live()) w->ResetCenterOfMass(_body);
}
void Rigidbody::SetSleepThreshold(float energyPerKg) {
    _sleepThreshold = energyPerKg;
    if (PhysicsWorld* w = Live()) w->SetSleepThreshold(_body, energyPerKg);
}
void Rigidbody::Sleep() {
    if (PhysicsWorld* w = Live()) w->Sleep(_body);
}
void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = Live()) w->WakeUp(_body);
}
void Rigidbody::SetVelocity(Vec3 velocity) {
    if (PhysicsWorld* w = LiveUnsynced()) w->SetVelocity(_body, velocity);
}
void Rigidbody::SetAngularVelocity(Vec3 degreesPerSecond) {
    if (PhysicsWorld* w = LiveUnsynced()) w->SetAngularVelocity(_body, degreesPerSecond);
}
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (PhysicsWorld* w = LiveUnsynced()) w->AddForce(_body, force, mode);
}
void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    if (PhysicsWorld* w = Live()) w->AddRelativeForce(_body, localForce, mode);
}
void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (PhysicsWorld* w = Live()) w->AddForceAtPosition(_body, force, worldPoint, mode);
}
void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (PhysicsWorld* w = LiveUnsynced()) w->AddTorque(_body, torque, mode);
}
void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
    if (PhysicsWorld* w = Live()) w->AddRelativeTorque(_body, localTorque, mode);
}
void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwards, ForceMode mode) {
    if (PhysicsWorld* w = Live()) w->AddExplosionForce(_body, force, centre, radius, upwards, mode);
}

// ---- Readings: from the body once it exists ----

Vec3 Rigidbody::CenterOfMass() const { return _body ? System()->Simulation().CenterOfMass(_body) : _centerOfMass; }
Vec3 Rigidbody::WorldCenterOfMass() const {
    return _body ? System()->Simulation().WorldCenterOfMass(_body) : GetObject().TransformPoint(_centerOfMass);
}
bool Rigidbody::IsSleeping() const { return _body && System()->Simulation().IsSleeping(_body); }
Vec3 Rigidbody::Velocity() const { return _body ? LiveUnsynced()->Velocity(_body) : Vec3{0.0f}; }
Vec3 Rigidbody::AngularVelocity() const { return _body ? LiveUnsynced()->AngularVelocity(_body) : Vec3{0.0f}; }
Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    return _body ? System()->Simulation().PointVelocity(_body, worldPoint) : Vec3{0.0f};
}
Pose Rigidbody::InterpolatedPose(float alpha) const {
    if (_body) return System()->Simulation().InterpolatedPose(_body, alpha);
    return {GetObject().Position(), GetObject().Rotation()};
}

}  // namespace engine
