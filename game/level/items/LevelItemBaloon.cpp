/*
 * Hangs an item on a hinge and steers the balloon's body by hand in each physics step, overwriting
 * its velocity instead of adding forces. TryApplyAutoAttach makes the hinge, OnPressed removes it,
 * and FixedUpdate clears it away once nothing is connected to it.
 */
#include "game/level/items/LevelItemBaloon.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

void LevelItemBaloon::Describe(engine::Fields<LevelItemBaloon>& f) {
    f.Add("_force", &LevelItemBaloon::_force).Add("_attachPoint", &LevelItemBaloon::_attachPoint);
}

engine::Joint* LevelItemBaloon::AttachJoint() const { return _joint.Get(); }

void LevelItemBaloon::SetColliderTrigger(bool trigger) {
    if (auto* c = GetComponent<engine::Collider>()) c->SetTrigger(trigger);
}

bool LevelItemBaloon::TryApplyAutoAttach(LevelItem* item) {
    if (!LevelAutoAttachItem::TryApplyAutoAttach(item)) return false;
    SetColliderTrigger(true);
    // The hinge sits on the balloon's own body, which a joint needs, at the place of its attach point.
    auto& joint = GetObject().AddComponent<engine::HingeJoint>();
    if (engine::Object* point = _attachPoint.Get())
        joint.SetAnchor(GetObject().InverseTransformPoint(point->Position()));
    // An item without a body leaves the hinge unconnected, and the next FixedUpdate then removes
    // it.
    joint.SetConnectedBody(item->Rigid.Get());
    _joint = engine::Ref<engine::HingeJoint>(joint);
    return true;
}

void LevelItemBaloon::OnPressed() {
    if (!IsPressed()) return;
    SetColliderTrigger(false);
    if (engine::HingeJoint* joint = _joint.Get()) GetWorld().Destroy(*joint);
    _joint = {};
}

void LevelItemBaloon::FixedUpdate() {
    engine::Rigidbody* body = Rigid.Get();
    if (!body) return;
    body->SetUseGravity(false);
    // _force acts as a speed: 3 means 3 units per second upwards whatever the mass, and sideways
    // motion is wiped in each step.
    if (_force > 0) body->SetVelocity(engine::math::Up * _force);
    const engine::Quat upright = engine::math::Euler({90, 0, 0});
    // Each step closes about nine tenths of the remaining tilt: 40 degrees become roughly 4, then
    // 0.4.
    GetObject().SetRotation(engine::math::Lerp(GetObject().Rotation(), upright, UprightWeight));
    if (engine::HingeJoint* joint = _joint.Get(); joint && !joint->ConnectedBody()) {
        GetWorld().Destroy(*joint);
        _joint = {};
    }
}
