#pragma once
// The motor of a car while an AI drives it: four wheel colliders of its own, fed each physics step by the drive
// input. When a player takes the wheel, the wheels go off and the player-car parts (audio, lights, sparks, gears,
// in-air control, body friction) come on.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "framework/audio/AudioController.h"
#include "game/level/GameMode.h"

namespace engine {
class AudioSource;
class Rigidbody;
class WheelCollider;
}  // namespace engine
namespace Dravik {
class AudioSystem;
class CollisionSpark;
class CustomBodyFriction;
class GearSystem;
class PlayerCarController;
}  // namespace Dravik
class CarDamageVisualization;
class CarExternalControl;
class CarFlyRotation;
class CarLights;
class LevelEntity;
class LevelItemCar;
class LevelMasterWrapper;

namespace AiCar {

class IAiInput;

class AiCarEngine : public engine::Component {
public:
    static void Describe(engine::Fields<AiCarEngine>& f);

    // ---- Settings ----
    float _motorForce = 30000;
    float _breakForce = 3000;
    // Degrees at full steer.
    float _maxSteerAngle = 20;
    float _groundCheckDistance = 1.25f;
    float _angularDragGround = 20;
    float _dragGround = 2;
    float _dragAir = 0.18f;
    engine::Ref<engine::WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider,
        RearRightWheelCollider;
    engine::Ref<engine::Object> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform,
        RearRightWheelTransform;
    engine::Ref<engine::Object> CenterOfMassAir;

    // ---- What the drive inputs read and set ----
    // True while the level is in Play mode and the AI drives.
    bool CanMove = false;
    float MaxSteerAngle() const { return _maxSteerAngle; }
    float RandomMotorForceMultipler = 1;

    // The body's speed times (1 - its linear drag), in km/h as a whole number (halves to the even neighbour);
    // negative while the drag is above 1.
    int GetSpeedInKmh() const;
    // The clip of that id on the one-shot source at the sounds group's volume.
    void PlaySound(const std::string& soundName);
    // f in 0..1: torque factor f, ground drag 0.2 + 1.8 (1 - f), applied at once on the ground.
    void SetFastMode01(float fastMode01);
    // Pushes the body forward with that force, after time seconds and one physics step when time is above 0.
    void ApplyBoost(float force, float time);

    void HandlerAiEnableChanged(bool enable, IAiInput* aiInput, float fastMode01);
    void HandlerDriverChanged(LevelEntity* driver);
    void RefreshEnableAi(GameModeE mode);
    void OnChangeSoundSettings(Vexmor::ChangeSoundSettingsEvent& e);

    // ---- State, readable for the car's other parts ----
    bool AiEnabled() const { return _aiEnable; }
    bool IsGrounded() const { return _isGrounded; }
    float horizontalInput = 0, verticalInput = 0;
    bool isBreaking = false;
    float currentSteerAngle = 0, currentbreakForce = 0;
    // The torque given to each front wheel in the last step.
    float MotorTorque() const { return _motorTorque; }
    float AccelerationMultiplier() const { return _accelerationMultiplier; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine CarMovementFixedUpdateCoroutine();
    engine::Routine GroundCheckCoroutine();
    engine::Routine BoostAfter(float force, float time);
    void Push(float force);
    void StartRoutines();
    void StepMovement(float dt);
    void HandleMotor();
    // The share of the torque left to a car backing: all of it from a standstill, none at the reverse top speed.
    float ReverseGear() const;
    void ApplyBreaking();
    void HandleSteering();
    void UpdateWheels(float dt);
    void UpdateSingleWheel(engine::WheelCollider* collider, engine::Object* wheel, bool front, float dt);
    void SetupWheelCollider(engine::WheelCollider& collider) const;
    void ChangeSoundSettings();
    // Sparks, lights, car audio, in-air control, gears, body friction and the engine-sound object.
    void SwitchPlayerParts(bool on);
    void SetAiWheelsActive(bool active);
    void SubscribeModeChange(bool subscribe);

    bool _aiEnable = false;
    bool _isGrounded = true;
    float _accelerationMultiplier = 0;
    float _motorTorque = 0;
    IAiInput* _aiInput = nullptr;
    double _carCrashPlaySoundTime = -1000;
    float _wheelRadius = 0.35f;
    bool _modeSubscribed = false;
    bool _started = false;

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<CarExternalControl> _carExternalControl;
    engine::Ref<LevelItemCar> _levelItemCar;
    engine::Ref<Dravik::CollisionSpark> _collisionSpark;
    engine::Ref<Dravik::AudioSystem> _audioSystem;
    engine::Ref<CarLights> _carLights;
    engine::Ref<CarDamageVisualization> _carDamageVisualization;
    engine::Ref<CarFlyRotation> _carFlyRotation;
    engine::Ref<Dravik::GearSystem> _gearSystem;
    engine::Ref<Dravik::CustomBodyFriction> _customBodyFriction;
    engine::Ref<Dravik::PlayerCarController> _playerCarController;
    engine::Ref<engine::Object> _sounds;
    engine::Ref<Vexmor::AudioController> _audioController;
    engine::Ref<LevelMasterWrapper> _levelMaster;
    engine::Ref<engine::AudioSource> _audioSource, _audioSourceLoop;
    engine::RoutineHandle _movementRoutine, _groundRoutine;
    std::unique_ptr<Vexmor::EventSubscriberMonoLocal<Vexmor::GameEvent>> _soundSubscription;
};

}  // namespace AiCar
