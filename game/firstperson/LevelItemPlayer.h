#pragma once
// The player's body in first-person play: sums the velocity slots of its movement mechanics and moves its capsule
// by them, takes hits and pushes, dies and revives with its health, loots chests and is saved with the map.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/scene/Camera.h"
#include "game/characters/damage/IWeaponDamageable.h"
#include "game/level/items/LevelItem.h"

namespace engine {
class CharacterController;
}
namespace Vexmor {
class TimeController;
}
class LevelDropItem;

namespace FPC {
class InputManager;
class PlayerState;
class Collisions;
class DefaultMovement;
class Jumping;
class Gravity;
class HealthManager;
class PlayerRespawn;
}  // namespace FPC

// Kept at the global scope: the level's model names the player by this name.
class LevelItemPlayer : public LevelItem, public FPC::IWeaponDamageable {
public:
    static constexpr int VelocitySlots = 128;
    static void Describe(engine::Fields<LevelItemPlayer>& f);

    engine::Event<HitInformation&> OnTakeDamageEvent;
    float _deathYPosition = -200;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<FPC::InputManager> inputManager;
    engine::Ref<FPC::PlayerState> playerState;
    engine::Ref<FPC::Collisions> collisions;
    engine::Ref<FPC::DefaultMovement> defaultMovement;
    engine::Ref<FPC::Jumping> jumping;
    engine::Ref<FPC::Gravity> gravity;
    engine::Ref<FPC::HealthManager> healthManager;
    engine::Ref<FPC::PlayerRespawn> playerRespawn;
    engine::Ref<engine::CharacterController> characterController;
    float CCInitialHeight = 2;
    std::array<engine::Vec3, VelocitySlots> velocities{};
    int velocityVectorsCount = 0;
    engine::Vec3 velocity{0};
    engine::Vec3 playerVelocity{0};
    // The car the player sits in; none on foot, and once the car is gone.
    engine::Ref<LevelItem> Vehicle;
    bool IsUnControlled = false;
    // Whether the camera ray looks for things to use: off while dead; the ray reads it every frame.
    bool DetectInteractableObjects = true;

    engine::Camera* Camera() const { return _camera.Get(); }
    bool IsDead() const;
    int Health() const;

    // Claims the next slot of the velocity table.
    int ClaimVelocitySlot();
    void SetPosition(engine::Vec3 position);
    void RotateTo(engine::Vec3 euler);
    // Puts the capsule at a place without sweeping it there.
    void Teleport(engine::Vec3 position, engine::Quat rotation);
    void SetUnControl(bool b) { IsUnControlled = b; }
    void GetInCar(LevelItem* car) { Vehicle = car; }
    void GetOutCar() { Vehicle = nullptr; }
    void Push(engine::Vec3 direction, float time, float force);
    bool IsFallDamageImmunity() const;
    void SetFallDamageImmunity(int seconds);
    void DisableCameraRayCast() { DetectInteractableObjects = false; }
    void GetDrop(const std::vector<LevelDropItem>& drops);

    // The hit and push contract.
    void Damage(HitInformation& hitInfo) override;
    void Push(engine::Vec3 dir) override;
    // A blast hurts the player and does not move it.
    void TakeBlast(const Blast& /*blast*/, HitInformation& hit) override { Damage(hit); }
    ShotMark MarkOfShot() const override { return ShotMark::Sound; }
    bool CanAutoFire() override { return false; }
    LevelEntity* GetEntity() override { return this; }
    LevelEntity* GetAttackEntity() override;
    engine::Object* GetOwner() override { return &GetObject(); }
    float GetMinAttackDistance() override { return 0.5f; }
    engine::Object* GetTargetTransform(engine::Vec3) override { return &GetObject(); }
    void Aimed(bool) override {}

    void Update() override;
    // The player is what wakes map items; it never sleeps itself.
    void CreatePlayerInterest() override {}

protected:
    void OnAwake() override;
    void OnStart() override;
    bool OnCanRestore() override { return true; }
    std::shared_ptr<SavedData> OnSave() override;
    void OnLoad(const std::shared_ptr<SavedData>& record) override;

private:
    engine::Routine PushVelocity(engine::Vec3 v, float time, float force);
    void OnDead();
    void OnAlive();
    void ReportFirstMovement();

    engine::Vec3 _lastPlayerPos{0};
    double _fallDamageImmunity = 0;
    float _deathPositionStayTime = 0;
};
