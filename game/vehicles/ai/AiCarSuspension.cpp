/*
 * Holds the body up at one wheel. Awake measures how far the wheel hangs below the point, and
 * FixedUpdate uses that length as the reach of its cast and as the spring's rest length.
 */
#include "game/vehicles/ai/AiCarSuspension.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/vehicles/PlayerCarController.h"

namespace AiCar {

namespace {
// Share of the way the wheel drops back towards its rest place each step while in the air.
constexpr float HangBlend = 0.1f;
}  // namespace

void AiCarSuspension::Describe(engine::Fields<AiCarSuspension>& f) {
    using S = AiCarSuspension;
    f.Add("VehicleController", &S::VehicleController)
        .Add("CarRigidBody", &S::CarRigidBody)
        .Add("Wheel", &S::Wheel)
        .Add("_springStrength", &S::_springStrength)
        .Add("_springDamper", &S::_springDamper);
}

// Without a controller the radius is 0 and the cast shrinks to a point.
float AiCarSuspension::WheelRadius() const {
    const Dravik::PlayerCarController* p = VehicleController.Get();
    return p ? p->wheelRadius : 0.0f;
}

void AiCarSuspension::Awake() {
    const engine::Object* wheel = Wheel.Get();
    if (!wheel) return;
    engine::Object& point = GetObject();
    point.SetPosition(wheel->Position());
    engine::Vec3 local = point.LocalPosition();
    // Zeroing the local height keeps the point over the wheel but level with its parent's origin.
    // A wheel 0.3 below that origin gives a rest distance of 0.3, at a scale of 1.
    local.y = 0;
    point.SetLocalPosition(local);
    _wheelRestDistance = glm::distance(point.Position(), wheel->Position());
    _suspensionRestDistance = _wheelRestDistance;
}

void AiCarSuspension::FixedUpdate() {
    engine::Rigidbody* body = CarRigidBody.Get();
    engine::Object* wheel = Wheel.Get();
    if (!body || !wheel) return;
    const engine::Object& point = GetObject();
    const engine::Vec3 up = point.Up();
    const engine::Vec3 origin = point.Position();
    const auto hit = engine::PhysicsSystem::Of(GetWorld())
                         .SphereCast(origin, WheelRadius(), -up, _suspensionRestDistance, engine::AllLayers,
                                     engine::TriggerRule::Hit, body);
    _hit = hit.has_value();
    if (!_hit) {
        const engine::Vec3 rest = origin - up * _wheelRestDistance;
        wheel->SetPosition(wheel->Position() + (rest - wheel->Position()) * HangBlend);
        return;
    }
    _lastHit = *hit;
    // Example: rest 0.3 and hit at 0.25 give 0.05 * 100000 = 5000; a body rising at 0.5 m/s takes
    // off 1000, leaving 4000. A fast rise makes the force negative, and it pulls down.
    const float force = (_suspensionRestDistance - hit->distance) * _springStrength -
                        glm::dot(body->GetPointVelocity(origin), up) * _springDamper;
    body->AddForceAtPosition(up * force, origin);
    wheel->SetPosition(origin - up * hit->distance);
}

}  // namespace AiCar
