#pragma once
// Keeps a character seated in a car, steers the car at random while no AI input drives it, and gets the character
// out at the end.

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/vehicles/LevelItemCar.h"

namespace CharacterAiDefaultStates {

class DrivingCar : public CharacterAiBehaviour::CharacterAiBehaviourState {
public:
    DrivingCar(CharacterAi* ai, LevelItemCar* car);

    float MaxTime = 120;
    float ChangeDirectionTime = 3;

    // Something on the obstacle layer lies between the car and dir * distance ahead of it.
    bool LookDir(engine::Vec3 dir, float distance) const;
    LevelItemCar* Car() const { return _itemCar.Get(); }
    // x steering, z throttle.
    engine::Vec3 Direction() const { return _direction; }

    static constexpr float Throttle = 0.5f;
    static constexpr float LookDistance = 10;
    static constexpr float StuckSeconds = 2;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd(bool change) override;

private:
    double _changeDirectionTimer = 0;
    double _exitTimer = 0;
    engine::Ref<LevelItemCar> _itemCar;
    engine::Vec3 _direction{0};
    engine::Vec3 _lastPlace{0};
    float _timeNoMove = 0;
};

}  // namespace CharacterAiDefaultStates
