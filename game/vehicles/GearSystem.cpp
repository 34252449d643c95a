/*
 * Turns the car's velocity into a whole km/h figure each frame, derives the gear from it and runs
 * the shift when the gear differs from the last one handled. A shift that passes the checks raises
 * the event, plays the sound and starts ShiftCut, which blocks acceleration on PlayerCarController
 * for a moment.
 */
#include "game/vehicles/GearSystem.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/audio/AudioSystem.h"

namespace Dravik {

namespace {
// Least game time between two effective shifts.
constexpr double ShiftPause = 0.85;
constexpr float KmhPerMs = 3.6f;
}  // namespace

void GearSystem::Describe(engine::Fields<GearSystem>& f) {
    f.Add("gearSpeeds", &GearSystem::gearSpeeds).Add("_shiftingGearTime", &GearSystem::_shiftingGearTime);
}

void GearSystem::Awake() {
    vehicleController = GetComponent<PlayerCarController>();
    _audioSystem = GetComponent<AudioSystem>();
}

void GearSystem::Update() {
    const PlayerCarController* car = vehicleController.Get();
    if (!car) return;
    engine::Vec3 velocity = car->localVehicleVelocity;
    if (!car->vehicleIsGrounded) velocity = engine::math::ProjectOnPlane(velocity, GetObject().Up());
    VehicleSpeed = static_cast<float>(engine::math::RoundToInt(glm::length(velocity) * KmhPerMs));
    // The thresholds must rise, since the loop ends at the first one not exceeded. With the
    // default table 100 km/h passes 40 and 80 and gives gear 2.
    for (int i = 0; i < static_cast<int>(gearSpeeds.size()) && VehicleSpeed > static_cast<float>(gearSpeeds[i]); ++i)
        currentGear = i + 1;
    if (currentGear != currentGearTemp) SetCurrentGearProperty(currentGear);
}

void GearSystem::SetCurrentGearProperty(int gear) {
    // Recorded before the checks, so a change that they turn down is dropped instead of being
    // tried again every frame.
    currentGearTemp = gear;
    PlayerCarController* car = vehicleController.Get();
    if (!car) return;
    const double now = GetWorld().Time().Time();
    if (!(car->accelerationInput > 0 && car->localVehicleVelocity.z > 0 && car->vehicleIsGrounded &&
          now - _lastGearChangeTime > ShiftPause))
        return;
    car->VehicleEvents.OnGearChange.Invoke();
    _lastGearChangeTime = now;
    if (AudioSystem* audio = _audioSystem.Get()) audio->PlayGearSound();
    StartRoutine(ShiftCut());
}

engine::Routine GearSystem::ShiftCut() {
    if (PlayerCarController* car = vehicleController.Get()) car->CanAccelerate = false;
    co_await engine::WaitSeconds(_shiftingGearTime);
    // The controller is fetched again because it may have gone during the wait.
    if (PlayerCarController* car = vehicleController.Get()) car->CanAccelerate = true;
}

}  // namespace Dravik
