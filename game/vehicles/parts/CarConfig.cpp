/*
 * Tuning values kept in a config are written onto the car that shares the injector's object: the
 * driving values go to its controller and the engine pitch to its audio system. The write happens
 * once per Inject call, so a later change to a number in the config needs another call to reach
 * the car. The rudder part is separate and only turns its own object.
 */
#include "game/vehicles/parts/CarConfig.h"

#include "engine/scene/Object.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/audio/AudioSystem.h"

namespace Reconstruction {

namespace {
// Degrees of turn for a steer value of 1.
constexpr float FullLockDegrees = 45;
}

void CarConfig::Describe(engine::Fields<CarConfig>& f) {
    f.Add("MaxSpeed", &CarConfig::MaxSpeed)
        .Add("Acceleration", &CarConfig::Acceleration)
        .Add("AccelerationCurve", &CarConfig::AccelerationCurve)
        .Add("InclineAccelerationCurve", &CarConfig::InclineAccelerationCurve)
        .Add("MaxTurnAngle", &CarConfig::MaxTurnAngle)
        .Add("turnCurve", &CarConfig::turnCurve)
        .Add("HandbrakeChangeSpeed", &CarConfig::HandbrakeChangeSpeed)
        .Add("HandbrakeAcceleration", &CarConfig::HandbrakeAcceleration)
        .Add("DriftFactor", &CarConfig::DriftFactor)
        .Add("MaxDriftAngle", &CarConfig::MaxDriftAngle)
        .Add("DriftFrictionCoefficient", &CarConfig::DriftFrictionCoefficient)
        .Add("DriftFrictionCoefficientMAX", &CarConfig::DriftFrictionCoefficientMAX)
        .Add("MinFrictionCoefficient", &CarConfig::MinFrictionCoefficient)
        .Add("MaxFrictionCoefficient", &CarConfig::MaxFrictionCoefficient)
        .Add("TorvelFrictionCoefficient", &CarConfig::TorvelFrictionCoefficient)
        .Add("TorvelFrictionCoefficient2", &CarConfig::TorvelFrictionCoefficient2)
        .Add("TorvelSense", &CarConfig::TorvelSense)
        .Add("EnginePitchMultiplier", &CarConfig::EnginePitchMultiplier);
}

void CarConfigInjector::Awake() {
    _vehicleController = engine::Ref<Dravik::PlayerCarController>(GetComponent<Dravik::PlayerCarController>());
}

void CarConfigInjector::Inject(const CarConfig& config) {
    // Inject may be called before the engine has run Awake on this component, so the controller is
    // looked up here when it isn't known yet.
    if (!_vehicleController) Awake();
    if (Dravik::PlayerCarController* car = _vehicleController.Get()) {
        // The fields are copied one by one, so a new setting reaches the car only once it has its
        // own line here. Any value set on the controller beforehand is overwritten.
        car->MaxSpeed = config.MaxSpeed;
        car->Acceleration = config.Acceleration;
        car->AccelerationCurve = config.AccelerationCurve;
        car->InclineAccelerationCurve = config.InclineAccelerationCurve;
        car->MaxTurnAngle = config.MaxTurnAngle;
        car->handbrakeChangeSpeed = config.HandbrakeChangeSpeed;
        car->handbrakeAcceleration = config.HandbrakeAcceleration;
        car->driftFactor = config.DriftFactor;
        car->maxDriftAngle = config.MaxDriftAngle;
        car->DriftFrictionCoefficient = config.DriftFrictionCoefficient;
        car->DriftFrictionCoefficientMAX = config.DriftFrictionCoefficientMAX;
        car->MinFrictionCoefficient = config.MinFrictionCoefficient;
        car->MaxFrictionCoefficient = config.MaxFrictionCoefficient;
        car->TorvelFrictionCoefficient = config.TorvelFrictionCoefficient;
        car->TorvelFrictionCoefficient2 = config.TorvelFrictionCoefficient2;
        car->TorvelSense = config.TorvelSense;
    }
    // This stands outside the controller's branch, so an object with an audio system but no
    // controller still gets its pitch.
    if (auto* audio = GetComponent<Dravik::AudioSystem>()) audio->EnginePitchMultiplier = config.EnginePitchMultiplier;
}

void RudderRotator::RefreshSteer(float angle) {
    // The argument is a fraction of full lock, not degrees: 1 gives -45 and -0.5 gives 22.5 about
    // the local z axis. The rotation is set outright rather than added, so repeated calls don't
    // build up, and any other local rotation on the object is replaced.
    GetObject().SetLocalRotation(engine::math::Euler(0, 0, -FullLockDegrees * angle));
}

}  // namespace Reconstruction
