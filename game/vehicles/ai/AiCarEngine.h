#pragma once
// The motor of a car while an AI drives it. So far only the speed that the car's facade reports while the AI drives.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace AiCar {

class AiCarEngine : public engine::Component {
public:
    static void Describe(engine::Fields<AiCarEngine>&) {}

    void Awake() override;

    // The body's speed less its linear drag share, in km/h as a whole number (halves to the even neighbour).
    int GetSpeedInKmh() const;
    // Whether the motor may drive now; the motor itself lands with the AI car's wheels.
    bool CanMove() const { return true; }
    // The wheels' greatest steer, in degrees.
    float MaxSteerAngle() const { return _maxSteerAngle; }
    void PlaySound(const std::string& clip);
    // Scales the motor's torque so that cars of one kind do not drive in step.
    float RandomMotorForceMultipler = 1;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
    float _maxSteerAngle = 30;
};

}  // namespace AiCar
