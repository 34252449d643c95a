#include "game/vehicles/CarFlyRotation.h"

#include <array>
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "game/vehicles/AngularUnits.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/PlayerCarController.h"

namespace {
using Vexmor::Layers;

// Metres of clear air under the car before the driver may turn it.
constexpr float FlyHeight = 2;
constexpr float GroundRayLength = 1000;
// Everything but what rays are told to ignore.
constexpr uint32_t RayLayers = ~Layers::Bit(Layers::LayersEnum::IgnoreRaycast);
// Torque per kilogram and unit of input, and the spin limit, in radians a second.
constexpr float TurnTorque = 3;
constexpr float MaxSpin = 4;
// A released stick halves the spin until it is below this, in radians a second.
constexpr float SettledSpin = 0.4f;
// Per second of physics step: the straightening's interpolation factor is twice the alignment speed.
constexpr float AlignmentRate = 0.75f;
// Rolled over: degrees of roll from 90, 180 or 270, the speed that counts as still, the seconds of sliding after
// which the car is righted anyway, and the hops (m/s², rad/s²).
constexpr float RolledTolerance = 30;
constexpr float StillSpeed = 0.1f;
constexpr float SlidingWait = 1;
constexpr float RollHop = 800, RollSpin = 80 * 1.5f;
constexpr float FlipHop = 1600, FlipSpin = -150;
// Seconds after a hop during which in-air control stays off.
constexpr double HopIgnore = 2;

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// The roll lies near a side or the roof.
bool Rolled(const engine::Object& car) {
    const float roll = engine::math::EulerAngles(car.Rotation()).z;
    for (float side : std::array{90.0f, 180.0f, 270.0f})
        if (std::abs(roll - side) < RolledTolerance) return true;
    return false;
}
}  // namespace

void CarFlyRotation::Describe(engine::Fields<CarFlyRotation>& f) {
    f.Add("CanFlyRotation", &CarFlyRotation::CanFlyRotation)
        .Add("AlignmentActivated", &CarFlyRotation::AlignmentActivated)
        .Add("_currentStartFlyHeight", &CarFlyRotation::_currentStartFlyHeight)
        .Action("TakeOff", &CarFlyRotation::TakeOff);
}

void CarFlyRotation::Awake() {
    _playerCar = GetComponent<Dravik::PlayerCarController>();
    _carExternalControl = GetComponent<CarExternalControl>();
    _rigidbody = GetComponent<engine::Rigidbody>();
}

// Held once however often the car is switched on and off.
void CarFlyRotation::OnEnable() { Subscribe(); }
void CarFlyRotation::OnDisable() { Unsubscribe(); }
void CarFlyRotation::OnDestroy() { Unsubscribe(); }

void CarFlyRotation::Subscribe() {
    Unsubscribe();
    if (Dravik::PlayerCarController* car = _playerCar.Get()) {
        car->VehicleEvents.OnTakeOff.Add(*this, &CarFlyRotation::TakeOff);
        car->VehicleEvents.OnGrounded.Add(*this, &CarFlyRotation::Grounded);
    }
    if (CarExternalControl* control = _carExternalControl.Get())
        control->OnDriverChanged.Add(*this, &CarFlyRotation::OnDriverChanged);
}

void CarFlyRotation::Unsubscribe() {
    if (Dravik::PlayerCarController* car = _playerCar.Get()) {
        car->VehicleEvents.OnTakeOff.Remove(*this, &CarFlyRotation::TakeOff);
        car->VehicleEvents.OnGrounded.Remove(*this, &CarFlyRotation::Grounded);
    }
    if (CarExternalControl* control = _carExternalControl.Get())
        control->OnDriverChanged.Remove(*this, &CarFlyRotation::OnDriverChanged);
}

void CarFlyRotation::OnCollisionEnter(const engine::Collision& /*collision*/) {
    OnGrounded.Invoke(_currentStartFlyHeight);
    _currentStartFlyHeight = -1;
}

void CarFlyRotation::TakeOff() {
    if (!GetObject().ActiveInHierarchy()) return;
    StopRoutine(_inAir);
    _inAir = StartRoutine(InAir());
}

void CarFlyRotation::Grounded() {
    StopRoutine(_inAir);
    CanFlyRotation = false;
}

void CarFlyRotation::OnDriverChanged(LevelEntity* /*driver*/) {
    if (Rolled(GetObject())) TakeOff();
}

engine::Routine CarFlyRotation::InAir() {
    float wait = 0;
    bool inputGiven = false;
    _currentStartFlyHeight = -1;
    for (;;) {
        engine::Rigidbody* body = _rigidbody.Get();
        CarExternalControl* control = _carExternalControl.Get();
        if (!body || !control) co_return;
        engine::World& world = GetWorld();
        const float dt = world.Time().FixedDeltaTime();
        const auto hit = engine::PhysicsSystem::Of(world).Raycast(
            GetObject().Position(), -engine::math::Up, GroundRayLength, RayLayers, engine::TriggerRule::Ignore, body);
        const float d = hit ? hit->distance : 0.0f;
        if (hit) _currentStartFlyHeight = std::max(_currentStartFlyHeight, d);
        CanFlyRotation = hit && d > FlyHeight && world.Time().Time() > _ignoreTime;
        const engine::Vec3 r = control->FlyRotationInput;
        const bool noRequest = r == engine::Vec3{0.0f};

        if (CanFlyRotation) {
            wait = 0;
            if (control->AccelerationInput <= 0) AlignmentActivated = true;
            if (control->AccelerationInput > 0 && AlignmentActivated && noRequest) {
                const float factor = 2 * (AlignmentRate * dt);
                const engine::Vec3 v = body->Velocity();
                const engine::Quat target = engine::math::LookRotation(engine::math::Normalized({v.x, 0, v.z}));
                GetObject().SetRotation(engine::math::Slerp(GetObject().Rotation(), target, factor));
                body->SetAngularVelocity(engine::Vec3{0.0f});
            } else if (!noRequest) {
                body->AddRelativeTorque(engine::Vec3{r.z, r.y, r.x} * TurnTorque * body->Mass());
                vehicles::SetAngularVelocityRadians(
                    *body, glm::clamp(vehicles::AngularVelocityRadians(*body), -MaxSpin, MaxSpin));
                inputGiven = true;
            } else if (inputGiven) {
                engine::Vec3 spin = vehicles::AngularVelocityRadians(*body);
                while (glm::length(spin) > SettledSpin) spin *= 0.5f;
                vehicles::SetAngularVelocityRadians(*body, spin);
                inputGiven = false;
            }
        } else if (const Dravik::PlayerCarController* car = _playerCar.Get(); car && !car->GroundedProperty()) {
            Recover(d, wait);
        }
        co_await engine::WaitStep();
    }
}

void CarFlyRotation::Recover(float distance, float& wait) {
    AlignmentActivated = false;
    engine::Rigidbody& body = *_rigidbody.Get();
    const CarExternalControl& control = *_carExternalControl.Get();
    engine::World& world = GetWorld();
    if (glm::length(body.Velocity()) > StillSpeed) wait += world.Time().FixedDeltaTime();
    const bool ready = glm::length(body.Velocity()) <= StillSpeed || wait >= SlidingWait;
    if (ready) wait = 0;
    if (!(distance < FlyHeight && Rolled(GetObject()) && ready)) return;

    const float steer = Sign(control.SteerInput), throttle = Sign(control.AccelerationInput);
    if (steer == 0 && throttle == 0) return;
    body.SetVelocity(engine::Vec3{0.0f});
    body.SetAngularVelocity(engine::Vec3{0.0f});
    if (steer != 0) {
        // Rolls back sideways onto its wheels.
        body.AddForce(engine::math::Up * RollHop, engine::ForceMode::Acceleration);
        vehicles::AddRelativeAngularAccelerationRadians(body, engine::math::Forward * (steer * RollSpin));
    } else {
        // Flips end over end.
        body.AddForce(engine::math::Up * FlipHop, engine::ForceMode::Acceleration);
        vehicles::AddRelativeAngularAccelerationRadians(body, engine::math::Right * (throttle * FlipSpin));
    }
    _ignoreTime = world.Time().Time() + HopIgnore;
}
