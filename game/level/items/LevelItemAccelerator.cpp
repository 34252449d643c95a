/*
 * Fixes the thruster to the item it is dropped on and turns each physics step of thrust into a
 * force on the thruster's own body, which the joint passes on to the carrier. TryApplyAutoAttach
 * settles once, from the yaw, whether the thruster lies along a car, and DoMovement reads that
 * flag together with the joint. The raised multiplier stays on the car until StopMovement resets
 * it, so a run of DoMovement calls has to end with that call.
 */
#include "game/level/items/LevelItemAccelerator.h"

#include <cmath>

#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"

void LevelItemAccelerator::Describe(engine::Fields<LevelItemAccelerator>& f) {
    f.Add("_force", &LevelItemAccelerator::_force)
        .Add("_fireEffect", &LevelItemAccelerator::_fireEffect)
        .Add("_joint", &LevelItemAccelerator::_joint)
        .Add("_attachedBody", &LevelItemAccelerator::_attachedBody)
        .Add("_attachedAsToVehicle", &LevelItemAccelerator::_attachedAsToVehicle)
        .Add("_itemCar", &LevelItemAccelerator::_itemCar)
        .Add("_attachToBackLimit", &LevelItemAccelerator::_attachToBackLimit);
}

engine::BoxCollider* LevelItemAccelerator::Box() const { return GetComponent<engine::BoxCollider>(); }

engine::Joint* LevelItemAccelerator::AttachJoint() const { return _joint.Get(); }

bool LevelItemAccelerator::TryApplyAutoAttach(LevelItem* item) {
    if (!LevelAutoAttachItem::TryApplyAutoAttach(item)) return false;
    _joint = {};
    auto* car = dynamic_cast<LevelItemCar*>(item);
    _itemCar = car ? engine::Ref<LevelItemCar>(*car) : engine::Ref<LevelItemCar>();
    // The yaw is read against the old parent, before the item moves under the carrier.
    float yaw = std::fmod(GetObject().LocalEulerAngles().y, 360.0f);
    // fmod keeps the sign of its input, so -10 becomes 350 here; with the default limit of 20 that
    // is above 340 and counts as along the car, while 90 fails both tests.
    if (yaw < 0) yaw += 360.0f;
    _attachedAsToVehicle = car && (yaw < _attachToBackLimit || yaw > 360.0f - _attachToBackLimit);
    engine::Rigidbody* body = item->Rigid.Get();
    auto& joint = GetObject().AddComponent<engine::FixedJoint>();
    joint.SetConnectedBody(body);
    _joint = engine::Ref<engine::FixedJoint>(joint);
    _attachedBody = body ? engine::Ref<engine::Rigidbody>(*body) : engine::Ref<engine::Rigidbody>();
    engine::Object* parent = body ? &body->GetObject() : &item->GetObject();
    if (_attachedAsToVehicle && !car->Graphic().empty())
        if (engine::Object* graphic = car->Graphic().front().Get(); graphic && graphic->Parent())
            parent = graphic->Parent();
    GetObject().SetParent(parent);
    // A trigger gives no contact response, so the box does not push against the carrier it may now
    // overlap.
    if (auto* box = Box()) box->SetTrigger(true);
    return true;
}

void LevelItemAccelerator::DoMovement() {
    if (LevelItemCar* car = _itemCar.Get())
        if (auto* control = car->ExternalControl()) control->AdditionalAcceleration = CarAcceleration;
    engine::FixedJoint* joint = _joint.Get();
    engine::Rigidbody* own = Rigid.Get();
    // Asked of the joint in each step, so the thrust ends once the joint or its connected body is
    // gone.
    engine::Rigidbody* carrier = joint ? joint->ConnectedBody() : nullptr;
    if (_force <= 0 || !carrier || !own) return;
    const float k = _attachedAsToVehicle ? AlongCarShare : 1.0f;
    // With _force 100, a carrier of mass 50 and a step of 0.02 this comes to 100, or to 5 along a
    // car, whose throttle multiplier is raised as well.
    own->AddForce(GetObject().Forward() * (k * _force * carrier->Mass() * GetWorld().Time().FixedDeltaTime()));
    OnUsed();
}

void LevelItemAccelerator::StopMovement() {
    if (LevelItemCar* car = _itemCar.Get())
        if (auto* control = car->ExternalControl()) control->AdditionalAcceleration = 1.0f;
}

void LevelItemAccelerator::SetActiveFireEffect(bool active) {
    if (engine::Object* fire = _fireEffect.Get()) fire->SetActive(active);
}

void LevelItemAccelerator::OnPressed() {
    // Solid while held; let go, it is a trigger again only on a carrier, so that a loose one does not sink.
    if (auto* box = Box()) box->SetTrigger(!IsPressed() && Carrier());
}
