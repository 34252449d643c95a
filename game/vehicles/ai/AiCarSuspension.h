#pragma once
// A stand-alone spring for one wheel, on a suspension point object: each physics step a sphere of the wheel's
// radius is cast down from the point, the body is pushed up there with a spring and damper, and the visible wheel
// sits where the sphere stopped.

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}
namespace Dravik {
class PlayerCarController;
}

namespace AiCar {

class AiCarSuspension : public engine::Component {
public:
    static void Describe(engine::Fields<AiCarSuspension>& f);

    // For its wheel radius.
    engine::Ref<Dravik::PlayerCarController> VehicleController;
    engine::Ref<engine::Rigidbody> CarRigidBody;
    engine::Ref<engine::Object> Wheel;
    float _springStrength = 100000;
    float _springDamper = 2000;

    bool Hit() const { return _hit; }

    void Awake() override;
    void FixedUpdate() override;

private:
    float WheelRadius() const;

    bool _hit = false;
    engine::RaycastHit _lastHit;
    float _wheelRestDistance = 0;
    float _suspensionRestDistance = 0;
};

}  // namespace AiCar
