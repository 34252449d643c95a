#pragma once
// The car item as the level sees it: the collider it stands on while parked, taking the player in, and blowing up.
// Driving, damage and detonation come with the vehicles subsystem.

#include "engine/physics/Collider.h"
#include "game/level/items/LevelItem.h"

class LevelItemPlayer;

class LevelItemCar : public LevelItem {
public:
    static void Describe(engine::Fields<LevelItemCar>& f) { f.Add("IdleCollider", &LevelItemCar::_idleCollider); }

    engine::Collider* IdleCollider() const { return _idleCollider.Get(); }
    virtual void Detonate() {}
    // Any blast sets the car off.
    void TakeBlast(const Blast& /*blast*/, HitInformation& /*hit*/) override { Detonate(); }
    ShotMark MarkOfShot() const override { return ShotMark::HoleAndSparks; }
    // Puts the player in as the driver.
    virtual void Interact(LevelItemPlayer* /*player*/) {}

private:
    engine::Ref<engine::Collider> _idleCollider;
};
