#pragma once
// The tuning that an engine part gives the car, and the component that writes it into the car's vehicle model
// and engine sound. Nothing is undone when the engine comes out again.

#include "engine/math/Curve.h"
#include "engine/scene/Component.h"

namespace Dravik {
class PlayerCarController;
}

namespace Reconstruction {

struct CarConfig {
    static void Describe(engine::Fields<CarConfig>& f);

    float MaxSpeed = 200;
    float Acceleration = 10;
    engine::Curve AccelerationCurve = engine::Curve::Constant(0, 1, 1);
    engine::Curve InclineAccelerationCurve = engine::Curve::Constant(0, 1, 1);
    float MaxTurnAngle = 30;
    // Kept with the asset; the car keeps its own steering curve.
    engine::Curve turnCurve = engine::Curve::Constant(0, 1, 1);
    float HandbrakeChangeSpeed = 1;
    float HandbrakeAcceleration = 1;
    float DriftFactor = 0.2f;
    float MaxDriftAngle = 60;
    float DriftFrictionCoefficient = 0.4f;
    float DriftFrictionCoefficientMAX = 4;
    float MinFrictionCoefficient = 1;
    float MaxFrictionCoefficient = 1;
    float TorvelFrictionCoefficient = 4;
    float TorvelFrictionCoefficient2 = 3;
    float TorvelSense = 15;
    float EnginePitchMultiplier = 1;
};

class CarConfigInjector : public engine::Component {
public:
    void Awake() override;
    void Inject(const CarConfig& config);

private:
    engine::Ref<Dravik::PlayerCarController> _vehicleController;
};

// Turns the steering-wheel model with the steering input.
class RudderRotator : public engine::Component {
public:
    // angle: the steering input, -1 to 1; full lock turns the wheel by 45 degrees.
    void RefreshSteer(float angle);
};

}  // namespace Reconstruction
