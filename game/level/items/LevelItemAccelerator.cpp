#include "game/level/items/LevelItemAccelerator.h"

#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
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
        .Add("_itemCar", &LevelItemAccelerator::_itemCar);
}

void LevelItemAccelerator::DoMovement() {
    LevelItemCar* car = _itemCar.Get();
    if (CarExternalControl* control = car ? car->ExternalControl() : nullptr) control->AdditionalAcceleration = 10;
    engine::Joint* joint = _joint.Get();
    engine::Rigidbody* carrier = joint ? joint->ConnectedBody() : nullptr;
    if (_force <= 0 || !carrier || !Rigid) return;
    const float k = _attachedAsToVehicle ? 0.05f : 1.0f;
    Rigid->AddForce(GetObject().Forward() * (k * _force * carrier->Mass() * GetWorld().Time().FixedDeltaTime()));
    OnUsed();
}

void LevelItemAccelerator::StopMovement() {
    LevelItemCar* car = _itemCar.Get();
    if (CarExternalControl* control = car ? car->ExternalControl() : nullptr) control->AdditionalAcceleration = 1;
}

void LevelItemAccelerator::SetActiveFireEffect(bool active) {
    if (_fireEffect) _fireEffect->SetActive(active);
}
