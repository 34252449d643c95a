#pragma once
// Turning a car in the air and righting one that lies on its side or roof. While the car is more than 2 m above the
// ground the driver's in-air input pitches, yaws and rolls it, and throttle after a release levels it along its
// flight; a car rolled over with its wheels off the ground hops back onto them on steering or throttle. It also
// reports how high each flight went at the next contact.

#include "engine/core/Event.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Rigidbody;
}
class CarExternalControl;
class LevelEntity;
namespace Dravik {
class PlayerCarController;
}

class CarFlyRotation : public engine::Component {
public:
    static void Describe(engine::Fields<CarFlyRotation>& f);

    // Metres: the greatest height of the flight just ended, -1 when none was measured; raised at every contact.
    engine::Event<float> OnGrounded;
    // In-air control is possible now.
    bool CanFlyRotation = false;
    // The straightening along the flight direction is armed.
    bool AlignmentActivated = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Starts the in-air routine afresh.
    void TakeOff();
    void Grounded();
    // A car found rolled over can be righted by its new driver.
    void OnDriverChanged(LevelEntity* driver);

    bool IsFlying() const { return IsRunning(_inAir); }
    float CurrentStartFlyHeight() const { return _currentStartFlyHeight; }

private:
    void Subscribe();
    void Unsubscribe();
    engine::Routine InAir();
    // Roll-over recovery; wait is the routine's sliding time.
    void Recover(float distance, float& wait);

    engine::Ref<Dravik::PlayerCarController> _playerCar;
    engine::Ref<CarExternalControl> _carExternalControl;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::RoutineHandle _inAir;
    // Game time before which in-air control stays off (set after a righting hop).
    double _ignoreTime = 0;
    float _currentStartFlyHeight = -1;
};
