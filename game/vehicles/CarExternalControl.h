#pragma once
// The one place where whoever drives a car writes steering, throttle, handbrake and in-air rotation, and where the
// car's physics, AI motor, camera and lights read them with the car's speed.

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/vehicles/LevelItemCar.h"

class LevelEntity;
class CarFlyRotation;
class CarDamageVisualization;
namespace AiCar {
class AiCarEngine;
}
namespace Dravik {
class GearSystem;
class PlayerCarController;
}  // namespace Dravik

class CarExternalControl : public engine::Component {
public:
    static void Describe(engine::Fields<CarExternalControl>& f);

    // Raised with the new driver, or none when the seat empties.
    engine::Event<LevelEntity*> OnDriverChanged;
    // Throttle multiplier: an attached thruster raises it while it fires.
    float AdditionalAcceleration = 1;
    // Smoothed, -1..1, positive to the right.
    float SteerInput = 0;
    // -1..1; negative is reverse or braking.
    float AccelerationInput = 0;
    // x roll, y yaw, z pitch.
    engine::Vec3 FlyRotationInput{0.0f};
    // 0 or 1.
    float HandbrakeInput = 0;

    void Awake() override;
    // Desktop testing keys of the editor platform: K empties every car's seat, L seats each car itself.
    void Update() override;

    // t is the caller's frame time (the physics step when called from one): the steering eases toward steer,
    // faster back to the centre than away from it.
    void SetInput(float steer, float acceleration, bool handbrake);
    void SetFlyRotation(float x, float y, float z);

    // km/h: the AI motor's while the AI drives, else the gearbox's.
    float Speed() const;
    // km/h: the gearbox's top gear threshold.
    float MaxSpeed() const;
    bool OnGround() const;
    bool HasDriver() const;
    LevelItemCar::ActiveStatusType ActiveStatus() const;
    bool AlignmentActivated();
    // Named with Get: a member named like its type would hide the type.
    CarFlyRotation* GetCarFlyRotation();
    Dravik::PlayerCarController* GetPlayerCarController() const { return _playerCar.Get(); }
    LevelItemCar* GetLevelItemCar() const { return _levelItemCar.Get(); }
    // The car's dents, found when it wakes.
    CarDamageVisualization* DamageVisualization() const;

private:
    engine::Ref<Dravik::GearSystem> _gearSystem;
    engine::Ref<Dravik::PlayerCarController> _playerCar;
    engine::Ref<CarFlyRotation> _carFlyRotation;
    engine::Ref<LevelItemCar> _levelItemCar;
    engine::Ref<AiCar::AiCarEngine> _aiCarController;
    engine::Ref<CarDamageVisualization> _damageVisualization;
};
