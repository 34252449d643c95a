#pragma once
// The car item as the level sees it: the collider it stands on while parked, taking the player in, and blowing up.
// Driving, damage and detonation come with the vehicles subsystem.

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "game/level/items/LevelItem.h"

class LevelItemPlayer;
namespace AiCar {
class IAiInput;
}

class LevelItemCar : public LevelItem {
public:
    // How fully a car is simulated.
    enum class ActiveStatusType { BaseActive = 0, MinActive = 1, NoActive = 2 };

    static void Describe(engine::Fields<LevelItemCar>& f) { f.Add("IdleCollider", &LevelItemCar::_idleCollider); }

    // Raised when the AI takes the wheel (true, its input, its fast-mode share) or gives it back (false, none, 0).
    engine::Event<bool, AiCar::IAiInput*, float> OnAiEnableChanged;
    bool AiIsEnable = false;

    engine::Collider* IdleCollider() const { return _idleCollider.Get(); }
    virtual void Detonate() {}
    // Any blast sets the car off.
    void TakeBlast(const Blast& /*blast*/, HitInformation& /*hit*/) override { Detonate(); }
    ShotMark MarkOfShot() const override { return ShotMark::HoleAndSparks; }
    // Puts the player in as the driver.
    virtual void Interact(LevelItemPlayer* /*player*/) {}

    // The driver is set and still exists.
    bool HasDriver() const { return _driver.Get() != nullptr; }
    LevelEntity* Driver() const { return _driver.Get(); }
    ActiveStatusType ActiveStatus() const { return _activeStatus; }
    // Stays after the driver leaves.
    LevelEntity* LastDriver() const { return _lastDriver.Get(); }

protected:
    engine::Ref<LevelEntity> _driver;
    engine::Ref<LevelEntity> _lastDriver;
    ActiveStatusType _activeStatus = ActiveStatusType::BaseActive;

private:
    engine::Ref<engine::Collider> _idleCollider;
};
