#pragma once
// The motor of a car while an AI drives it: each physics step it asks the drive input for steer, throttle and brake
// and drives the body along its heading at town pace, turning it by the steer and holding it to its lane without
// sideways slide. The AI car's wheel model takes this over when it lands.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
struct Collision;
}  // namespace engine
class LevelItemCar;

namespace AiCar {

class IAiInput;

class AiCarEngine : public engine::Component {
public:
    static void Describe(engine::Fields<AiCarEngine>& f);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // The body's speed less its linear drag share, in km/h as a whole number (halves to the even neighbour).
    int GetSpeedInKmh() const;
    // An AI input drives the car now.
    bool CanMove() const;
    // The wheels' greatest steer, in degrees.
    float MaxSteerAngle() const { return _maxSteerAngle; }
    void PlaySound(const std::string& clip);
    // Scales the motor's torque so that cars of one kind do not drive in step.
    float RandomMotorForceMultipler = 1;

private:
    void HandlerAiEnableChanged(bool enable, IAiInput* input, float fastMode01);
    IAiInput* Input() const;

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<LevelItemCar> _car;
    engine::Ref<engine::Component> _input;
    float _maxSteerAngle = 30;
    // Town pace: no throttle above this share of it, scaled by the fast-mode value.
    float _topSpeedKmh = 50;
    float _acceleration = 4;
    float _braking = 9;
    // The yaw rate at full steer, in degrees a second.
    float _turnRate = 70;
    float _fastMode = 1;
    float _steer = 0;
    float _throttle = 0;
    // Forward speed along the heading, m/s.
    float _speed = 0;
    bool _brake = false;
    // Something stands against the nose (+1) or the tail (-1) since the last step: the motor leans on it, no more.
    int _blocked = 0;
};

}  // namespace AiCar
