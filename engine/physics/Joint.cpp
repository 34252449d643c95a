// The joint base: making the world's joint from the component's fields, and keeping it in step with them.

#include "engine/physics/Joint.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

void Joint::Describe(Fields<Joint>& fields) {
    fields.Add("connectedBody", &Joint::_connectedBody);
    fields.Add("anchor", &Joint::_anchor);
    fields.Add("axis", &Joint::_axis);
    fields.Add("autoConfigureConnectedAnchor", &Joint::_autoConfigureConnectedAnchor);
    fields.Add("connectedAnchor", &Joint::_connectedAnchor);
    fields.Add("breakForce", &Joint::_breakForce);
    fields.Add("enableCollision", &Joint::_enableCollision);
    fields.Add("solverIterations", &Joint::_solverIterations);
}

// Every use of _id passes through here, because the simulation may have dropped the joint since
// the id was stored. Null covers all three cases: no id, no physics system, and an id that no
// longer names a joint.
PhysicsWorld* Joint::Live() const {
    if (!_id) return nullptr;
    auto* sys = GetWorld().GetSystem<PhysicsSystem>();
    if (!sys || !sys->Simulation().IsValid(_id)) return nullptr;
    return &sys->Simulation();
}

void Joint::OnEnable() { Create(); }
void Joint::OnDisable() { Remove(); }
void Joint::OnDestroy() { Remove(); }

void Joint::Create() {
    // A joint that still lives is kept, so enabling twice makes only one; an id that has gone
    // stale is cleared and a new joint is made.
    if (Live()) return;
    _id = {};
    auto* body = GetObject().GetComponent<Rigidbody>();
    if (!body) {
        Log::Error("physics: the joint on '{}' needs a rigid body on its object", GetObject().Path());
        return;
    }
    PhysicsWorld& w = PhysicsSystem::Of(GetWorld()).Simulation();
    JointDesc d;
    // The kind fills the description first and the base writes its own fields afterwards, so
    // whatever a Fill override puts in the bodies, anchors or break force is overwritten.
    Fill(d);
    d.body = body->Id();
    if (Rigidbody* other = _connectedBody.Get()) d.connected = other->Id();
    // A connected body that is named but has no id yet must not pass for none, or the joint would
    // tie this body to the world instead. No joint is made then; the next enable or Rebuild tries
    // again.
    if (!d.body || (_connectedBody.Get() && !d.connected)) return;
    d.anchor = _anchor;
    d.axis = _axis;
    d.autoConnectedAnchor = _autoConfigureConnectedAnchor;
    d.connectedAnchor = _connectedAnchor;
    // The default of -1 becomes infinity, which no load exceeds, while 0 is passed on as 0.
    d.breakForce = _breakForce < 0.0f ? std::numeric_limits<float>::infinity() : _breakForce;
    d.collideConnected = _enableCollision;
    d.solverIterations = _solverIterations;
    d.key = PhysicsSystem::KeyOf(*this);
    _id = w.CreateJoint(d);
    if (_id && _autoConfigureConnectedAnchor) {
        // Where the world put it, so that reading it back and turning the automatic off keeps the joint still.
        const Object& o = GetObject();
        // With this object at (0, 2, 0), unrotated and unscaled, an anchor of (0, 1, 0) lies at
        // (0, 3, 0) in the world; a connected object at (1, 0, 0) then stores (-1, 3, 0).
        const Vec3 world = o.TransformPoint(_anchor);
        if (Rigidbody* other = _connectedBody.Get())
            _connectedAnchor = other->GetObject().InverseTransformPoint(world);
        else
            _connectedAnchor = world;
    }
}

void Joint::Remove() {
    if (PhysicsWorld* w = Live()) w->DestroyJoint(_id);
    _id = {};
}

// The joint is made anew, not altered, so an id read earlier through Id() no longer holds. On a
// disabled component the changed field just waits for OnEnable.
void Joint::Rebuild() {
    Remove();
    if (IsActiveAndEnabled()) Create();
}

void Joint::Broken(float load) {
    // Cleared before the component is destroyed, so that a Remove during its teardown finds no
    // joint left to destroy.
    _id = {};
    Log::Debug("physics: the joint on '{}' broke under {} N", GetObject().Path(), load);
    GetWorld().Destroy(*this);
}

Rigidbody* Joint::ConnectedBody() const { return _connectedBody.Get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    Rebuild();
}

void Joint::SetAnchor(Vec3 anchor) {
    if (!math::IsFinite(anchor)) {
        Log::Error("physics: a joint anchor that is not finite is refused for '{}'", GetObject().Path());
        return;
    }
    _anchor = anchor;
    Rebuild();
}

void Joint::SetAxis(Vec3 axis) {
    if (!math::IsFinite(axis)) {
        Log::Error("physics: a joint axis that is not finite is refused for '{}'", GetObject().Path());
        return;
    }
    _axis = axis;
    Rebuild();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    _autoConfigureConnectedAnchor = automatic;
    Rebuild();
}

void Joint::SetConnectedAnchor(Vec3 anchor) {
    if (!math::IsFinite(anchor)) {
        Log::Error("physics: a connected anchor that is not finite is refused for '{}'", GetObject().Path());
        return;
    }
    _connectedAnchor = anchor;
    // Left on, the automatic setting would make Create overwrite the anchor just given.
    _autoConfigureConnectedAnchor = false;
    PhysicsWorld* w = Live();
    // A joint to the world has its anchor moved in place and keeps its id; with a connected body,
    // or with no live joint, the new anchor goes in through Create.
    if (w && !_connectedBody.Get()) {
        w->SetJointWorldAnchor(_id, anchor);
    } else {
        Rebuild();
    }
}

void Joint::SetBreakForce(float force) {
    _breakForce = force;
    // A live joint takes the new limit without being rebuilt; otherwise Create reads the field
    // later.
    if (PhysicsWorld* w = Live())
        w->SetJointBreakForce(_id, force < 0.0f ? std::numeric_limits<float>::infinity() : force);
}

void Joint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    Rebuild();
}

Vec3 Joint::CurrentForce() const {
    PhysicsWorld* w = Live();
    return w ? w->JointForce(_id) : Vec3{0.0f};
}

float Joint::Load() const {
    PhysicsWorld* w = Live();
    return w ? w->JointLoad(_id) : 0.0f;
}

}  // namespace engine
