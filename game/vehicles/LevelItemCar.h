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
    // Raised when a driver has taken the seat (also when the seat was refused) and when the driver has left.
    engine::Event<> OnDriverSat;
    engine::Event<> OnDriverLeft;
    bool AiIsEnable = false;

    // Set once the car has exploded.
    bool Detonated = false;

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
    // The centre of the body collider's world bounds lowered by half their height; the car's place without one.
    engine::Vec3 ColliderBottomPoint() const {
        const engine::Object* body = GetObject().Find("Body Collider");
        const engine::Collider* c = body ? body->GetComponent<engine::Collider>() : nullptr;
        if (!c) return GetObject().Position();
        const engine::Bounds b = c->GetBounds();
        return b.Center() - engine::Vec3(0, b.Extents().y, 0);
    }
    // Stays after the driver leaves.
    LevelEntity* LastDriver() const { return _lastDriver.Get(); }
    // Seats a driver, putting out whoever sat there before; the car's physics hears of the change.
    void InjectDriver(LevelEntity* driver);
    // Empties the seat and holds the car on its handbrake.
    void BringOutDriver();
    // The AI takes the wheel with that input; nothing while it already drives.
    void EnableAi(AiCar::IAiInput* input, float fastMode01);

protected:
    engine::Ref<LevelEntity> _driver;
    engine::Ref<LevelEntity> _lastDriver;
    ActiveStatusType _activeStatus = ActiveStatusType::BaseActive;

private:
    engine::Ref<engine::Collider> _idleCollider;
};
