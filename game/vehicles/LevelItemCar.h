#pragma once
// The drivable car as a placeable item: its seat and drivers, taking the player in, its health, what it takes and
// deals in crashes, running people over, the smoke of a damaged car, the explosion with its wreck, flying wheels and
// scorch, and when it is drawn.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Routine.h"
#include "game/characters/damage/IWeaponDamageable.h"
#include "game/firstperson/interaction/CameraRayCast.h"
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
namespace FPC {
class InteractableSettings;
}
namespace AiCar {
class IAiInput;
}

class LevelItemCar : public LevelItem, public FPC::IWeaponDamageable, public FPC::IInteractable {
public:
    // How fully a car is simulated.
    enum class ActiveStatusType { BaseActive = 0, MinActive = 1, NoActive = 2 };

    // The seat's gate, asked before a driver is seated; the base lets every driver in.
    class CanInjectDriverChecker {
    public:
        virtual ~CanInjectDriverChecker() = default;
        virtual bool Check() { return true; }
    };

    static void Describe(engine::Fields<LevelItemCar>& f);

    // Raised when the AI takes the wheel (true, its input, its fast-mode share) or gives it back (false, none, 0).
    engine::Event<bool, AiCar::IAiInput*, float> OnAiEnableChanged;
    bool AiIsEnable = false;

    // ---- Seat and drivers ----
    // Raised after every seating, also one the gate refused, and after every ejection.
    engine::Event<> OnDriverSat, OnDriverLeft;
    std::shared_ptr<CanInjectDriverChecker> InjectDriverChecker = std::make_shared<CanInjectDriverChecker>();

    // The driver is set and still exists.
    bool HasDriver() const { return _driver.Get() != nullptr; }
    LevelEntity* Driver() const { return _driver.Get(); }
    // Stays after the driver leaves.
    LevelEntity* LastDriver() const { return _lastDriver.Get(); }
    // The player sits in the seat now.
    bool DriverIsPlayer() const;

    // Ejects the present driver first.
    void InjectDriver(LevelEntity* driver);
    void BringOutDriver();
    // The AI takes the wheel with that input; nothing while it already drives.
    void EnableAi(AiCar::IAiInput* aiInput, float fastMode01);
    // Also destroys the car's AI input.
    void DisableAi();
    // No interaction with a car that someone drives at 10 km/h or more, nor with a wreck.
    bool IsCanInteract() override;
    // Puts the player in as the driver: a ticket-paid AI car asks for its price first.
    void Interact(LevelItemPlayer* player) override;
    // The player's input each physics step; a fired thruster floors the throttle for that step.
    void SetInput(float horizontal, float vertical, bool brake);
    void SetFlyRotation(float x, float y, float z);
    // A thruster fired: the next input is taken with full throttle, and an empty car drives itself forward.
    void AddAcceleratorImpulse();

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
    // The trigger that catches the people the car runs into; on only while nobody drives.
    engine::Collider* DetectCollider() const { return _detectCollider.Get(); }

    float Health() const { return _health; }
    bool IsLowHealth() const { return _health <= LowHealth; }
    ActiveStatusType ActiveStatus() const { return _activeStatus; }
    void SetActiveStatus(ActiveStatusType status);
    engine::Vec3 OldVelocity() const { return _oldVelocity; }
    // The collider the car rests on while parked: the vehicle model's.
    engine::Collider* IdleCollider() const;
    void SetIdleCollider(engine::Collider* collider);
    CarExternalControl* ExternalControl() const;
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
    void OnTriggerExit(engine::Collider& other) override;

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
    engine::Ref<engine::Collider> _detectCollider;

private:
    void TicketsInteract(LevelItemPlayer* player);
    // Takes the car once the balance covers the price; false when it does not.
    bool PayAndInteract(LevelItemPlayer* player, int cost);
    // The catalogue's ticket price of the car.
    int CatalogueTicketCost() const;
    void ReportFirstTime(const std::string& flagKey, const char* stepName);
    // Objects already inside the detect trigger are reported anew.
    void RequestDetectColliderReload();
    engine::Routine AttackAfterPullOut(engine::Ref<LevelEntity> character, engine::Ref<LevelEntity> target);
    void ShowDetectCollider();
    FPC::InteractableSettings* Settings() const;

    void FindEffects();
    void FindGraphic();
    void RefreshHealthEffects();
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
    bool _driverIsPlayer = false;
    // Seated and not yet ejected: a driver destroyed meanwhile is ejected by the car itself.
    bool _occupied = false;
    // The price of the present interaction is paid.
    bool _canTicketsInteract = false;
    bool _driftModeIsActive = false;
    engine::Ref<engine::ParticleSystem> _fireSmoke;
    engine::Ref<engine::ParticleSystem> _groundedSmoke;
    engine::Ref<Dravik::PlayerCarController> _controller;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<Dravik::CarCrashSounds> _carCrashSounds;
    // The thrusters whose thrust this car listens to.
    std::vector<engine::Ref<LevelItemAccelerator>> _thrusters;
    float _invertedTimer = 0;
};
