#pragma once
// The thruster: fixed to its carrier, it pushes it along its own forward axis while the thrust control is held.
// On a car it also raises the car's throttle multiplier, and the car hears each push through OnUsed.

#include "engine/core/Event.h"
#include "engine/physics/Joints.h"
#include "game/level/items/LevelAutoAttachItem.h"

namespace engine {
class Rigidbody;
class BoxCollider;
}  // namespace engine
class LevelItemCar;

class LevelItemAccelerator : public LevelAutoAttachItem {
public:
    static constexpr float CarAcceleration = 10.0f;
    static constexpr float AlongCarShare = 0.05f;
    static void Describe(engine::Fields<LevelItemAccelerator>& f);

    // Raised after every step in which the thruster pushes.
    engine::Event<> OnUsed;

    bool TryApplyAutoAttach(LevelItem* item) override;
    // One physics step of thrust.
    void DoMovement();
    void StopMovement();
    void SetActiveFireEffect(bool active);
    bool AttachedAsToVehicle() const { return _attachedAsToVehicle; }
    float Force() const { return _force; }

protected:
    void OnPressed() override;
    engine::Joint* AttachJoint() const override;

private:
    engine::BoxCollider* Box() const;
    float _force = 0;
    engine::Ref<engine::Object> _fireEffect;
    engine::Ref<engine::FixedJoint> _joint;
    engine::Ref<engine::Rigidbody> _attachedBody;
    bool _attachedAsToVehicle = false;
    engine::Ref<LevelItemCar> _itemCar;
    float _attachToBackLimit = 20;
};
