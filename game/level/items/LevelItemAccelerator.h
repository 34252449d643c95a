#pragma once
// The thruster: each step the thrust control holds it, it raises its carrier car's throttle multiplier and pushes
// its carrier along its own forward axis; its flame shows while the control is held. Attaching it to a carrier
// comes with the attachable items.

#include "engine/core/Event.h"
#include "game/level/items/LevelItem.h"

namespace engine {
class Joint;
}
class LevelItemCar;

class LevelItemAccelerator : public LevelItem {
public:
    static void Describe(engine::Fields<LevelItemAccelerator>& f);

    // Raised after every step in which the thruster pushes.
    engine::Event<> OnUsed;

    // One physics step of thrust.
    void DoMovement();
    // A car carrier's throttle multiplier goes back to 1.
    void StopMovement();
    void SetActiveFireEffect(bool active);

private:
    float _force = 0;
    engine::Ref<engine::Object> _fireEffect;
    engine::Ref<engine::Joint> _joint;
    engine::Ref<engine::Rigidbody> _attachedBody;
    // On a car and facing along it: the push is a twentieth, the car's own drive does the rest.
    bool _attachedAsToVehicle = false;
    engine::Ref<LevelItemCar> _itemCar;
};
