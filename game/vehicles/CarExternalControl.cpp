/*
 * Holds the current driving inputs of one car and answers questions about its state from the
 * components beside it. SetInput and SetFlyRotation store what the driver asks for, and
 * CarFlyRotation reads the stored fields back on its physics steps. The queries go to the gearbox,
 * the AI motor or the car item and give 0, false or BaseActive when that component is missing.
 */
#include "game/vehicles/CarExternalControl.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "game/vehicles/CarFlyRotation.h"
#include "game/vehicles/GearSystem.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/ai/AiCarEngine.h"
#include "game/vehicles/effects/CarDamageVisualization.h"

namespace {
// Steering fraction per second away from the centre, and back to it.
constexpr float SteerRate = 15;
constexpr float CentreRate = 25;
// Inputs this small read as none.
constexpr float DeadZone = 0.01f;

// Exact zero matters to CarFlyRotation, which compares the fly input with zero and takes the sign
// of the steering: 0.005 becomes 0, while -0.02 passes unchanged.
float Snapped(float v) { return std::abs(v) < DeadZone ? 0.0f : v; }
}  // namespace

void CarExternalControl::Describe(engine::Fields<CarExternalControl>& f) {
    f.Add("AdditionalAcceleration", &CarExternalControl::AdditionalAcceleration)
        .Add("SteerInput", &CarExternalControl::SteerInput)
        .Add("AccelerationInput", &CarExternalControl::AccelerationInput)
        .Add("FlyRotationInput", &CarExternalControl::FlyRotationInput)
        .Add("HandbrakeInput", &CarExternalControl::HandbrakeInput);
}

void CarExternalControl::Awake() {
    _gearSystem = GetComponent<Dravik::GearSystem>();
    _playerCar = GetComponent<Dravik::PlayerCarController>();
    _levelItemCar = GetComponent<LevelItemCar>();
    _aiCarController = GetComponent<AiCar::AiCarEngine>();
    _damageVisualization = GetComponent<CarDamageVisualization>();
}

CarDamageVisualization* CarExternalControl::DamageVisualization() const { return _damageVisualization.Get(); }

void CarExternalControl::Update() {
    engine::World& world = GetWorld();
    // The all-cars seat change would stop every car whenever a player pitches in the air with K.
    if (!world.Platform().IsEditor()) return;
    if (world.Input().GetKeyDown("K")) OnDriverChanged.Invoke(nullptr);
    if (world.Input().GetKeyDown("L")) OnDriverChanged.Invoke(_levelItemCar.Get());
}

void CarExternalControl::SetInput(float steer, float acceleration, bool handbrake) {
    AccelerationInput = acceleration;
    HandbrakeInput = handbrake ? 1.0f : 0.0f;
    const float t = GetWorld().Time().DeltaTime();
    // The target picks the rate, not the direction of travel, so swinging from full right to full
    // left runs at 15 throughout. With a 0.02 s frame, steering from 0 toward 1 gives 0.3, then
    // 0.51; released from 1 it gives 0.5, then 0.25.
    const float rate = steer != 0 ? SteerRate : CentreRate;
    // The clamp stops a long frame from overshooting the target, and the snap ends the tail of the
    // easing, which would otherwise only creep toward 0.
    SteerInput = Snapped(engine::math::Lerp(SteerInput, steer, engine::math::Clamp01(t * rate)));
}

void CarExternalControl::SetFlyRotation(float x, float y, float z) {
    FlyRotationInput = {Snapped(x), Snapped(y), Snapped(z)};
}

float CarExternalControl::Speed() const {
    const LevelItemCar* car = _levelItemCar.Get();
    if (car && car->AiIsEnable)
        if (const AiCar::AiCarEngine* ai = _aiCarController.Get()) return static_cast<float>(ai->GetSpeedInKmh());
    const Dravik::GearSystem* gears = _gearSystem.Get();
    return gears ? gears->VehicleSpeed : 0.0f;
}

float CarExternalControl::MaxSpeed() const {
    const Dravik::GearSystem* gears = _gearSystem.Get();
    return gears && !gears->gearSpeeds.empty() ? static_cast<float>(gears->gearSpeeds.back()) : 0.0f;
}

bool CarExternalControl::OnGround() const {
    const Dravik::PlayerCarController* car = _playerCar.Get();
    return car && car->GroundedProperty();
}

bool CarExternalControl::HasDriver() const {
    const LevelItemCar* car = _levelItemCar.Get();
    return car && car->HasDriver();
}

LevelItemCar::ActiveStatusType CarExternalControl::ActiveStatus() const {
    const LevelItemCar* car = _levelItemCar.Get();
    return car ? car->ActiveStatus() : LevelItemCar::ActiveStatusType::BaseActive;
}

bool CarExternalControl::AlignmentActivated() {
    const CarFlyRotation* fly = GetCarFlyRotation();
    return fly && fly->AlignmentActivated;
}

// Looked up on first use rather than in Awake, and again on later calls as long as none is found.
CarFlyRotation* CarExternalControl::GetCarFlyRotation() {
    if (!_carFlyRotation) _carFlyRotation = GetComponent<CarFlyRotation>();
    return _carFlyRotation.Get();
}
