#pragma once
// The drivable car as a placeable item: its health, what it takes and deals in crashes, running people over, the
// smoke of a damaged car, the explosion with its wreck, flying wheels and scorch, and when it is drawn.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Routine.h"
#include "game/characters/damage/IWeaponDamageable.h"
#include "game/level/items/LevelItem.h"

namespace engine {
class ParticleSystem;
class Material;
}  // namespace engine
namespace Dravik {
class CarCrashSounds;
class PlayerCarController;
}  // namespace Dravik
class CarExternalControl;
class LevelCharacterPart;
class LevelItemAccelerator;
class LevelItemPlayer;
namespace AiCar {
class IAiInput;
}

class LevelItemCar : public LevelItem, public FPC::IWeaponDamageable {
public:
    // How fully a car is simulated.
    enum class ActiveStatusType { BaseActive = 0, MinActive = 1, NoActive = 2 };

    static void Describe(engine::Fields<LevelItemCar>& f);

    // Raised when the AI takes the wheel (true, its input, its fast-mode share) or gives it back (false, none, 0).
    engine::Event<bool, AiCar::IAiInput*, float> OnAiEnableChanged;
    // Raised when a driver has taken the seat (also when the seat was refused) and when the driver has left.
    engine::Event<> OnDriverSat;
    engine::Event<> OnDriverLeft;
    bool AiIsEnable = false;

    // Puts the player in as the driver.
    virtual void Interact(LevelItemPlayer* /*player*/) {}

    // The driver is set and still exists.
    bool HasDriver() const { return _driver.Get() != nullptr; }
    LevelEntity* Driver() const { return _driver.Get(); }
    // Stays after the driver leaves.
    LevelEntity* LastDriver() const { return _lastDriver.Get(); }
    // Seats a driver, putting out whoever sat there before; the car's physics hears of the change.
    void InjectDriver(LevelEntity* driver);
    // Empties the seat and holds the car on its handbrake.
    void BringOutDriver();
    // The AI takes the wheel with that input; nothing while it already drives.
    void EnableAi(AiCar::IAiInput* input, float fastMode01);

    // ---- Health, crashes and the explosion ----

    // A ram's damage counts once per character until its time ends.
    struct DamageTargetCoolDown {
        double TimeEnd = 0;
        engine::Ref<LevelEntity> Target;
    };

    // Health at or below which the car burns: a fixed number, whatever the car's full health.
    static constexpr float LowHealth = 200;

    // Raised after every change of health and after a repair.
    engine::Event<> OnHealthChanged;
    // Raised once, when the car has blown up.
    engine::Event<> OnDetonated;
    // Raised with whatever the car struck and hurt.
    engine::Event<LevelEntity*> OnDamageCaused;
    engine::Event<ActiveStatusType> OnActiveStatusChanged;
    bool Detonated = false;
    // Catches the people the car runs into; active only while nobody drives.
    engine::Ref<engine::Collider> DetectCollider;

    float Health() const { return _health; }
    bool IsLowHealth() const { return _health <= LowHealth; }
    ActiveStatusType ActiveStatus() const { return _activeStatus; }
    void SetActiveStatus(ActiveStatusType status);
    engine::Vec3 OldVelocity() const { return _oldVelocity; }
    // The collider the car rests on while parked: the vehicle model's.
    engine::Collider* IdleCollider() const;
    void SetIdleCollider(engine::Collider* collider);
    CarExternalControl* GetCarExternalControl() const;
    Dravik::CarCrashSounds* GetCarCrashSounds() const;
    // The lowest point of the body collider's world box.
    engine::Vec3 ColliderBottomPoint() const;
    engine::Vec3 BottomPosition() const override;

    // Full health, no smoke and no dents.
    void RestoreHealth();
    void ApplyDamage(float value);
    // Explodes now; later calls do nothing.
    virtual void Detonate();
    // A blast that sets cars off blows this one up; another car's only pushes it.
    void TakeBlast(const Blast& blast, HitInformation& hit) override;
    ShotMark MarkOfShot() const override { return ShotMark::HoleAndSparks; }
    // A landing from a flight whose greatest height above the ground was this.
    void PlayGroundSmoke(float height);
    // A thruster on the car fired this step.
    void AddAcceleratorImpulse();

    // The damageable contract: the car is its own entity and target; its owner is its driver.
    void Damage(HitInformation& hit) override { ApplyDamage(static_cast<float>(hit.Damage)); }
    void Push(engine::Vec3 dir) override { LevelItem::Push(dir); }
    bool CanAutoFire() override { return false; }
    LevelEntity* GetEntity() override { return this; }
    LevelEntity* GetAttackEntity() override { return this; }
    engine::Object* GetOwner() override;
    float GetMinAttackDistance() override { return 1; }
    engine::Object* GetTargetTransform(engine::Vec3) override { return &GetObject(); }
    void Aimed(bool) override {}

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnLoad(const std::shared_ptr<SavedData>& record) override;

    engine::Ref<LevelEntity> _driver;
    engine::Ref<LevelEntity> _lastDriver;
    ActiveStatusType _activeStatus = ActiveStatusType::BaseActive;
    engine::Ref<CarExternalControl> _carExternalControl;
    // A thruster fired: an empty car drives forward, a driven one takes full throttle with its next input.
    bool _addAcceleratorImpulse = false;

private:
    void FindEffects();
    void FindGraphic();
    void RefreshHealthEffects();
    bool DriverIsPlayer() const;
    void HitPlayer(LevelItemPlayer& player, engine::Vec3 direction, int damage);
    void Crash(const engine::Collision& collision, float speed);
    void PushItem(LevelCharacterPart* part, engine::Object& other);
    // Which a struck character's damage stays off until the cool-down ends; plays the crash sound when it does.
    bool TakeCoolDown(LevelEntity& target, float speed);
    void AttachedItemsChanged();
    void ReleaseThrusters();
    void PlayExplosionSound();
    void CheckFlipped(float dt);
    engine::Routine ReloadDetectCollider();
    engine::Routine VisionCheck();
    engine::Routine DestroyView();
    void Burn(engine::Object& part);
    void DropWheel(engine::Object& wheel, float force);
    engine::Object* ModelRoot() const;

    engine::Ref<engine::Object> _attachPlace;
    float _maxHealth = 500;
    float _collisionDamage = 10;
    int _damageToNPC = 100;
    int _damageToPlayer = 30;
    float _force = 1000;
    float _radius = 4;
    std::vector<DamageTargetCoolDown> _damageCoolDowns;
    float _health = 0;
    engine::Vec3 _oldVelocity{0};
    engine::RoutineHandle _reloadDetectCollider;
    bool _holdsReload = false;
    engine::Ref<engine::ParticleSystem> _fireSmoke;
    engine::Ref<engine::ParticleSystem> _groundedSmoke;
    engine::Ref<Dravik::PlayerCarController> _controller;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<Dravik::CarCrashSounds> _carCrashSounds;
    // The thrusters whose thrust this car listens to.
    std::vector<engine::Ref<LevelItemAccelerator>> _thrusters;
    float _invertedTimer = 0;
};
