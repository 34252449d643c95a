#pragma once
// The vehicle model of a car while the player, or a driver without AI, drives it. One rigid body: each of the four
// wheels sphere-casts down from its suspension mount every physics step and pushes the body up with a spring and
// damper; grip, drift, Ackermann steering, throttle, rolling resistance and the in-air centre of mass are forces and
// velocity changes on the same body. The wheels and the body's lean are only shown. An empty car rests on its idle
// collider. A car scaled below 1 is a toy car with flame wheels.
//
// Wheels are front-left, front-right, rear-left, rear-right: 0 and 1 steer, odd ones are on the right.

#include <array>
#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class CarExternalControl;
class CarLights;
class LevelEntity;
class LevelItemCar;
namespace AiCar {
class IAiInput;
}
namespace Reconstruction {
class RudderRotator;
}

namespace Dravik {

class GearSystem;
class WheelSkid;

class PlayerCarController : public engine::Component {
public:
    static constexpr int WheelCount = 4;

    struct Vehicle_Events {
        static void Describe(engine::Fields<Vehicle_Events>& f);
        engine::EventList<> OnTakeOff;
        engine::EventList<> OnGrounded;
        engine::EventList<> OnGearChange;
    };

    // What one wheel's cast found this step; a miss leaves the zero record.
    struct WheelHit {
        bool hit = false;
        engine::Vec3 point{0.0f};
        engine::Vec3 normal{0.0f};
        float distance = 0;
    };

    static void Describe(engine::Fields<PlayerCarController>& f);

    // ---- Tuning ----
    float springForce = 30000;
    float springDamper = 200;
    // Compared with the speed in km/h and, as the model has always done, with the forward speed in m/s.
    float MaxSpeed = 200;
    // m/s² at curve value 1.
    float Acceleration = 10;
    engine::Curve AccelerationCurve = engine::Curve::Constant(0, 1, 1);
    engine::Curve AccelerationCurveV2 = engine::Curve::Constant(0, 1, 1);
    bool UseV2AccelerationCurve = false;
    // Over the body's tilt / 180°.
    engine::Curve InclineAccelerationCurve = engine::Curve::Constant(0, 1, 1);
    // The turning radius in metres that the steering angles follow from.
    float MaxTurnAngle = 30;
    engine::Curve turnCurve = engine::Curve::Constant(0, 1, 1);
    // m/s² with no throttle at all.
    float RollingResistance = 2;
    float handbrakeChangeSpeed = 1;
    float handbrakeAcceleration = 1;
    float driftFactor = 0.2f;
    float maxDriftAngle = 60;
    float DriftFrictionCoefficient = 0.4f;
    float DriftFrictionCoefficientMAX = 4;
    float MinFrictionCoefficient = 1;
    float MaxFrictionCoefficient = 1;
    float TorvelFrictionCoefficient = 4;
    float TorvelFrictionCoefficient2 = 3;
    float TorvelSense = 15;
    float slopeSlideAngle = 30;
    engine::Curve forwardFrictionCurve = engine::Curve::Constant(0, 1, 1);
    engine::Ref<engine::Object> CenterOfMass_air;
    bool AutoCounterSteer = false;
    float airAngularDrag = 0.2f;
    engine::Ref<engine::Object> VehicleBody;
    float forwardBodyTilt = 3;
    float sidewaysBodyTilt = 3;
    float wheelRadius = 0.35f;
    float maxWheelTravel = 0.2f;
    // Templates of one wheel's effects and of the car's skid-mark mesh, made anew at each scaling.
    std::string wheelSkidTemplate;
    std::string skidMarkControllerTemplate;
    float skidmarkWidth = 0.5f;
    std::vector<engine::Ref<engine::Object>> HardPoints;
    // Each pivot has one child, the wheel mesh.
    std::vector<engine::Ref<engine::Object>> Wheels;
    Vehicle_Events VehicleEvents;

    // ---- Run-time state, read by the gearbox, the sounds, the wheel effects and the in-air control ----
    // Stop the physics at once when the driver leaves, with no later stop.
    bool QuickStop = false;
    float Scale = 1;
    float MaxSpringDistance = 0;
    std::array<float, WheelCount> suspensionForce{};
    std::array<WheelHit, WheelCount> wheelHits{};
    std::array<float, WheelCount> offset_Prev{};
    std::array<float, WheelCount> forwardSlip{};
    std::array<float, WheelCount> slipCoeff{};
    std::array<float, WheelCount> skidTotal{};
    std::array<engine::Ref<WheelSkid>, WheelCount> wheelSkids{};
    float steerInput = 0, accelerationInput = 0, handbrakeInput = 0;
    float rearTrack = 0, wheelBase = 0;
    float ackermennLeftAngle = 0, ackermennRightAngle = 0;
    engine::Vec3 localVehicleVelocity{0.0f};
    engine::Vec3 lastVelocity{0.0f};
    int NumberOfGroundedWheels = 0;
    bool vehicleIsGrounded = false;
    float driftAngle = 0, driftAngle_0 = 0;
    float frictionCoefficient = 0;
    bool isSteeringInOppositeDirection = false;
    float HandBrakeFactor = 1, noHandBrakeFactor = 1;
    // False: no steering, no throttle, full handbrake.
    bool CanDrive = true;
    // False: no throttle (the gearbox's cut during a shift).
    bool CanAccelerate = true;
    engine::Vec3 CentreOfMass_ground{0.0f};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Stops the physics at once and puts the car on its idle collider.
    void StopCarMovement();
    engine::Collider* IdleCollider() const;
    void SetIdleCollider(engine::Collider* collider);
    bool GroundedProperty() const { return tempGroundedProperty; }
    // A new value raises OnGrounded (true) or OnTakeOff (false).
    void SetGroundedProperty(bool grounded);
    bool IsRunning() const;

    void HandlerDriverChanged(LevelEntity* driver);
    void HandlerAiEnableChanged(bool enable, AiCar::IAiInput* aiInput, float fastMode01);

    // Shown only: moves the wheel along the suspension, rolls its mesh and derives its slip values.
    void tireVisual(bool WheelIsGrounded, engine::Object& wheel, engine::Object& hardPoint, float hitDistance,
                    int tireNum);
    // Shown only: leans the visible body against the acceleration.
    void bodyAnimation();

    float SpeedKmh() const;

private:
    // Four hard points and four wheels, each with its mesh first: without them the car does not drive.
    bool Complete() const;
    void ApplyScale();
    void PrepareCar();
    void RestoreIdleCollider();
    void SetIdleColliderOn(bool on);
    engine::Routine FrameRoutine();
    engine::Routine StepRoutine();
    engine::Routine DelayedStop();
    void PhysicsStep(float& changeTimer);
    void AddSuspensionForce_2(int i);
    void AddLateralFriction_2(int i, float gripFactor);
    void AddAcceleration(float input);
    void AddRollingResistance();
    void AckermannSteering(float input);
    void CopyInputs();
    void PlaceFlames();
    // Replaces the skid-mark mesh and the four wheel effects.
    void MakeWheelEffects();
    void DestroyWheelEffects();
    // Smoke for the speed, and brake smoke while the handbrake slides a driven car.
    void UpdateWheelSmoke();
    // Part of the world's gravity along y (negative).
    float GravityY() const;

    engine::Ref<engine::Collider> _idleCollider;
    engine::Ref<CarExternalControl> _carExternalControl;
    engine::Ref<LevelItemCar> _levelItemCar;
    // The steering-wheel model, turned with the steering input; most cars have none.
    engine::Ref<Reconstruction::RudderRotator> _rudder;
    engine::Ref<GearSystem> gearSystem;
    engine::Ref<CarLights> _carLights;
    engine::Ref<engine::Object> _skidMarkController;
    engine::Ref<engine::Rigidbody> rb;
    bool tempGroundedProperty = false;
    float startMass = -1;
    engine::Vec3 _idleColliderStartScale{1.0f};
    bool _firstScaling = true;
    engine::RoutineHandle _frameRoutine, _stepRoutine, _delayedStop;
};

}  // namespace Dravik
