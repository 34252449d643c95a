/*
 * Switches the friction of the body collider's material between a low and a high value as the car
 * touches things. Awake builds the material and Start puts it on the collider; later each contact
 * picks a value through SetFriction, and the end of a contact or a landing brings back the low
 * one.
 */
#include "game/vehicles/CustomBodyFriction.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Object.h"
#include "game/vehicles/PlayerCarController.h"

namespace Dravik {

void CustomBodyFriction::Describe(engine::Fields<CustomBodyFriction>& f) {
    f.Add("_playerCarController", &CustomBodyFriction::_playerCarController)
        .Add("bodyCollider", &CustomBodyFriction::bodyCollider)
        .Add("LowerBodyFriction", &CustomBodyFriction::LowerBodyFriction)
        .Add("UpperBodyFriction", &CustomBodyFriction::UpperBodyFriction);
}

void CustomBodyFriction::Awake() {
    bodyFrictionMaterial.friction = LowerBodyFriction;
    bodyFrictionMaterial.bounce = 0;
    // The smaller of the two sides wins, so a slippery body stays slippery on any ground.
    bodyFrictionMaterial.frictionCombine = engine::CombineMode::Minimum;
    bodyFrictionMaterial.bounceCombine = engine::CombineMode::Minimum;
}

void CustomBodyFriction::Start() {
    if (engine::Collider* collider = bodyCollider.Get())
        collider->SetMaterial(bodyFrictionMaterial);
    else
        engine::Log::Error("BodyFriction: bodyCollider is Null");
    // The listener captures this component, so its id is kept for OnDestroy to remove it before
    // the component goes.
    if (PlayerCarController* car = _playerCarController.Get())
        _groundedListener = car->VehicleEvents.OnGrounded.AddListener([this] { resetFrictionMatProperties(); });
}

void CustomBodyFriction::OnDestroy() {
    if (PlayerCarController* car = _playerCarController.Get())
        car->VehicleEvents.OnGrounded.RemoveListener(_groundedListener);
}

void CustomBodyFriction::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.ContactCount() == 0) return;
    const PlayerCarController* car = _playerCarController.Get();
    // Only the first contact decides, by its height against the object's origin. With the default
    // values, a contact at local y 0.6 in the air gives 0.5, one at -0.2 gives 0, and a grounded
    // car gets 0 wherever it is hit.
    const engine::Vec3 local = GetObject().InverseTransformPoint(collision.GetContact(0).point);
    if ((car && car->vehicleIsGrounded) || local.y < 0)
        SetFriction(LowerBodyFriction);
    else
        SetFriction(UpperBodyFriction);
}

void CustomBodyFriction::OnCollisionExit(const engine::Collision&) { resetFrictionMatProperties(); }

void CustomBodyFriction::resetFrictionMatProperties() { SetFriction(LowerBodyFriction); }

void CustomBodyFriction::SetFriction(float friction) {
    bodyFrictionMaterial.friction = friction;
    if (engine::Collider* collider = bodyCollider.Get()) collider->SetMaterial(bodyFrictionMaterial);
}

}  // namespace Dravik
